/*
 * Shows a confirmation whose label and button actions are set anew for each choice, and hides it
 * again.
 */
#include "accounts/cloudsave/DefaultCloudSaveConfirmConflictPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/util/TextFormat.h"

namespace Quintara::Accounts {

void DefaultCloudSaveConfirmConflictPopup::Show(std::function<void()> restoreAction, std::function<void()> closeAction,
                                                const std::string& saveName) {
    gameObject()->SetActive(true);
    if (ConfirmDescriptionText) ConfirmDescriptionText->text = KVKit::TextFormat::Format(ConfirmDescription, saveName);
    if (!ConfirmButton) return;
    // Drops the actions of an earlier showing. Without this, choosing "Current", going back and
    // choosing "Online" would leave both restores on the button, and one press would run both.
    ConfirmButton->onClick.RemoveAllListeners();
    if (restoreAction) ConfirmButton->onClick.AddPermanentListener(std::move(restoreAction));
    if (closeAction) ConfirmButton->onClick.AddPermanentListener(std::move(closeAction));
}

void DefaultCloudSaveConfirmConflictPopup::Hide() { gameObject()->SetActive(false); }

}  // namespace Quintara::Accounts
