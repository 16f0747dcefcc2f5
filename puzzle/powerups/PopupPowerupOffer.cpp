/*
 * Shows the offer popup and reports the player's answer. Opening passes the arguments through the
 * scene loader, and OnAwake fetches them again under the same bundle and scene names. Declining is
 * the default: a close handler logs it, and accepting removes that handler before closing.
 */
#include "puzzle/powerups/PopupPowerupOffer.h"

#include "analytics/KVAnalytics.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void PopupPowerupOffer::OpenPopup(std::shared_ptr<PowerupOfferSceneArg> args) {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(PowerupOfferSceneArg::BundleName, PowerupOfferSceneArg::SceneName,
                          Engine::LoadSceneMode::Additive, std::move(args));
}

void PopupPowerupOffer::OnAwake() {
    if (CloseButton) closeClicked_ = CloseButton->onClick.Subscribe([this] { ClosePopup(); });
    if (ActivateButton) activateClicked_ = ActivateButton->onClick.Subscribe([this] { ActivateRandomLine(); });
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        powerupOfferSceneArg_ = loader->GetSceneArguments<PowerupOfferSceneArg>(PowerupOfferSceneArg::BundleName,
                                                                                PowerupOfferSceneArg::SceneName);
    // Hooked to the close itself rather than to the button, so other ways of closing count as
    // declined too.
    OnPopupClosed.push_back([] { LogOffer(false); });
}

void PopupPowerupOffer::ActivateRandomLine() {
    // A press while the popup is closing is ignored, so the answer is logged and the action run
    // once.
    if (IsClosing()) return;
    // Cleared before the close starts, so the declined event cannot be sent for this answer.
    OnPopupClosed.clear();
    ClosePopup();
    LogOffer(true);
    // Runs after the close has begun and the answer is logged. Without arguments or an action,
    // accepting just closes and logs.
    if (powerupOfferSceneArg_ && powerupOfferSceneArg_->ConfirmAction)
        powerupOfferSceneArg_->ConfirmAction(PowerupToActivate);
}

void PopupPowerupOffer::LogOffer(bool accepted) {
    Analytics::KVAnalytics::Instance().SendEvent(OfferedEvent,
                                                 {KVKit::AnalyticsParameter(AcceptedParameter, accepted)});
}

// The button handlers capture this object, so they are dropped before the base class tears down.
void PopupPowerupOffer::OnDestroy() {
    closeClicked_.Unsubscribe();
    activateClicked_.Unsubscribe();
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Nonogram
