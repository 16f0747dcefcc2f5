/*
 * Decides whether the map's landing flow stops for the news screen. When it does, the flow's
 * continuation travels in NewsArgs and runs when the popup closes; otherwise it runs at once.
 */
#include "screens/news/NewsLandingStep.h"

#include <exception>

#include "engine/core/Debug.h"
#include "screens/news/NewsArgs.h"
#include "screens/news/NewsStatus.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::News {

void NewsLandingStep::StartStep(std::function<void()> onStepFinished) {
    bool news = false;
    if (!openedThisRun_) {
        try {
            news = NewsStatus::IsThereNews();
        } catch (const std::exception& error) {
            // Without its list the screen has nothing to show; the map's flow goes on.
            Engine::Debug::LogWarning(std::string("[NewsLandingStep] ") + error.what());
        }
    }
    auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
    // A failed list load leaves news false, so it also ends here and the flow is not held up.
    if (!news || !loader) {
        if (onStepFinished) onStepFinished();
        return;
    }
    // Set only when the screen is really requested, so a landing without news does not use up the
    // run's one opening.
    openedThisRun_ = true;
    loader->LoadScene(Constants::AssetBundleNames::SceneNews, Constants::SceneNames::WhatsNew,
                      Engine::LoadSceneMode::Additive, NewsArgs::Create(std::move(onStepFinished)));
}

}  // namespace Quintara::News
