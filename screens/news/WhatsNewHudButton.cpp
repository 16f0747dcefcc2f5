/*
 * Removes its own object on Awake. The remaining methods open the news screen from a button and
 * keep an alert icon in step with the unclaimed news, checked again each time the screen closes.
 */
#include "screens/news/WhatsNewHudButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "screens/news/NewsClosedSignal.h"
#include "screens/news/NewsStatus.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::News {

using ServiceLocator::GameServices;

// No news badge in this edition.
void WhatsNewHudButton::Awake() { Engine::Destroy(gameObject()); }

void WhatsNewHudButton::Start() { Wire(); }

void WhatsNewHudButton::Wire() {
    // Keeps a repeated call from subscribing to the click and the signal twice.
    if (wired_) return;
    wired_ = true;
    if (auto* control = button.Get()) click_ = control->onClick.Subscribe([this] { OpenWhatsNewOnClick(); });
    // The listener stays for the object's life.
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        newsClosed_ = dispatcher->AddScopedListener<NewsClosedSignal>(
            [this](const NewsClosedSignal* signal) { StartRoutine(CheckForNewsAlert(signal)); });
}

void WhatsNewHudButton::OpenWhatsNewOnClick() {
    // No arguments are passed, so closing the screen runs no opener's action.
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::SceneNews, Constants::SceneNames::WhatsNew,
                          Engine::LoadSceneMode::Additive);
}

// Only the signal's arrival matters, so its pointer is not used after the wait.
Engine::Routine WhatsNewHudButton::CheckForNewsAlert(const NewsClosedSignal*) {
    co_await Engine::WaitForSeconds(0.1f);
    const bool news = NewsStatus::IsThereNews();
    // An icon is made only when none exists, so closing the screen repeatedly does not stack
    // icons.
    if (news && !alertIcon) {
        if (auto* badge = Engine::Instantiate(alertIconTemplate, alertIconContainer.Get())) {
            badge->rectTransform.anchoredPosition = {0, 0};
            alertIcon = Engine::Ref<Engine::GameObject>(badge);
        }
    } else if (!news && alertIcon) {
        Engine::Destroy(alertIcon.Get());
        // Clearing the ref lets a later check create a new icon.
        alertIcon = nullptr;
    }
}

}  // namespace Quintara::News
