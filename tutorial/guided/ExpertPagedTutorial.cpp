/*
 * Loads a popup scene over the level and keeps the tutorial running until that popup reports its
 * close. The close handler stores the seen mark and ends the tutorial, while the waiting routine
 * only watches closed_.
 */
#include "tutorial/guided/ExpertPagedTutorial.h"

#include <memory>

#include "engine/core/Ref.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "screens/tutorial/TutorialPageSceneArguments.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Tutorial {

Engine::Routine ExpertPagedTutorial::InternalRun() {
    // Seen before: nothing to show; the object stays until the screen goes.
    if (Persistence::KVPlayerPrefs::HasKey(tutorialSaveId)) {
        // Returning would count as a failed run, so the routine waits without end instead.
        auto never = Forever();
        co_await never;
    }
    auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) co_return;  // the run then ends the tutorial as failed
    Engine::Ref<ExpertPagedTutorial> self(this);
    auto args = std::make_shared<TutorialPageSceneArguments>();
    args->OnClose = [self] {
        if (self) self->OnPagedTutorialClosed();
    };
    loader->LoadScene(bundleName, sceneName, Engine::LoadSceneMode::Additive, args);
    auto closed = [this] { return closed_; };
    auto closedWait = Engine::WaitUntil(closed);
    co_await closedWait;
}

void ExpertPagedTutorial::OnPagedTutorialClosed() {
    // A repeated close report is ignored, so the mark and the end happen once.
    if (closed_) return;
    closed_ = true;
    Persistence::KVPlayerPrefs::Set(tutorialSaveId, true);
    EndTutorial();
}

}  // namespace Quintara::Tutorial
