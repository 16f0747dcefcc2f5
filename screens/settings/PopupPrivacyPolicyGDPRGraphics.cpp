/*
 * Wires the buttons of the consent popup, passes the answer on and decides when the popup may be
 * closed. Start checks the buttons, adds their listeners and starts a routine that evens out the
 * two link labels. The stored first-time preference links the parts: Start and the back key read
 * it, and UserAnswered clears it before closing.
 */
#include "screens/settings/PopupPrivacyPolicyGDPRGraphics.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/app/KVApp.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/privacy/IPrivacyPolicy.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "screens/popups/ToastMessage.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Settings {

namespace {
// Looked up at each use and possibly null, so callers test the result before using it.
std::shared_ptr<KVKit::IPrivacyPolicy> Privacy() {
    return KVKit::KVApp::ModuleAs<KVKit::IPrivacyPolicy>(KVKit::KVApp::PrivacyPolicy);
}
}  // namespace

bool PopupPrivacyPolicyGDPRGraphics::IsFirstTime() {
    // The default of true means that a player with no stored value counts as not asked yet.
    return Persistence::KVPlayerPrefs::Get<bool>(IS_FIRST_TIME_KEY, true);
}

void PopupPrivacyPolicyGDPRGraphics::IsFirstTime(bool value) {
    Persistence::KVPlayerPrefs::Set<bool>(IS_FIRST_TIME_KEY, value);
}

void PopupPrivacyPolicyGDPRGraphics::Start() {
    // All five checks come before the first listener, so a popup with a missing button fails
    // before it is partly wired.
    if (!AcceptButton) throw KVKit::ArgumentNullException("AcceptButton");
    if (!DenyButton) throw KVKit::ArgumentNullException("DenyButton");
    if (!BackgroundButton) throw KVKit::ArgumentNullException("BackgroundButton");
    if (!TermsOfServiceButton) throw KVKit::ArgumentNullException("TermsOfServiceButton");
    if (!PrivacyPolicyButton) throw KVKit::ArgumentNullException("PrivacyPolicyButton");
    // The callbacks capture this reference instead of a bare pointer, so they can test whether the
    // popup still exists.
    const Engine::Ref<PopupPrivacyPolicyGDPRGraphics> self(this);
    // A missing privacy module and a page that fails to open both give false, so the player gets
    // the same message for either.
    TermsOfServiceButton->onClick.AddPermanentListener([] {
        const auto privacy = Privacy();
        Popups::ToastMessage::SayWhenNotOpened(privacy && privacy->OpenTermsOfService());
    });
    PrivacyPolicyButton->onClick.AddPermanentListener([] {
        const auto privacy = Privacy();
        Popups::ToastMessage::SayWhenNotOpened(privacy && privacy->OpenPrivacyPolicy());
    });
    AcceptButton->onClick.AddPermanentListener([self] {
        if (self) self->UserAnswered(true);
    });
    DenyButton->onClick.AddPermanentListener([self] {
        if (self) self->UserAnswered(false);
    });
    // Must be added before the first-ask check below, which clears this button's listeners; added
    // after it, a tap would close the unanswered popup.
    BackgroundButton->onClick.AddPermanentListener([self] {
        if (self) self->ClosePopup();
    });
    // On the first ask a tap beside the card does nothing.
    if (IsFirstTime()) BackgroundButton->onClick.RemoveAllListeners();
    OnPopupClosed.push_back([self] {
        if (self) self->RemoveListeners();
    });
    StartRoutine(FixFontSizes());
}

// Waits a frame before reading the resolved sizes, then looks the labels up again from the buttons
// and gives up if either is gone. With sizes 30 for terms and 24 for privacy, terms is capped at
// 24. Equal sizes take the else branch, which caps privacy at the size it already has.
Engine::Routine PopupPrivacyPolicyGDPRGraphics::FixFontSizes() {
    co_await Engine::NextFrame();
    auto* privacy =
        PrivacyPolicyButton ? PrivacyPolicyButton->gameObject()->GetComponentInChildren<Engine::Text>() : nullptr;
    auto* terms =
        TermsOfServiceButton ? TermsOfServiceButton->gameObject()->GetComponentInChildren<Engine::Text>() : nullptr;
    if (!privacy || !terms) co_return;
    // The larger label may not grow beyond the smaller one, so the two links read alike.
    const int privacySize = privacy->ResolvedFontSize(), termsSize = terms->ResolvedFontSize();
    if (termsSize > privacySize)
        terms->fontSizeMax = privacySize;
    else
        privacy->fontSizeMax = termsSize;
}

// The first-time mark is cleared for a refusal as well as for consent, and even when no privacy
// module is there to receive the answer. It is cleared before ClosePopup so that code run on
// closing already sees the question as answered.
void PopupPrivacyPolicyGDPRGraphics::UserAnswered(bool agreed) {
    const std::string answer = agreed ? "True" : "False";
    Engine::Debug::Log("User resolved the inquiry about privacy. User agreed: " + answer + ".");
    Engine::Debug::Log("User resolved the inquiry about privacy with status of agreement: " + answer + ".");
    if (auto privacy = Privacy()) privacy->SetConsent(agreed);
    IsFirstTime(false);
    ClosePopup();
}

// The exit question is loaded additively, so this popup stays underneath it. Without a scene
// loader the key does nothing on the first ask.
void PopupPrivacyPolicyGDPRGraphics::OnBackKeyPressed() {
    if (!IsFirstTime()) {
        ClosePopup();
        return;
    }
    // The first ask cannot be dismissed: the back key asks whether to leave the game.
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupExitGameConfirmation,
                          Constants::SceneNames::PopupExitGameConfirmation, Engine::LoadSceneMode::Additive);
}

// Each reference is resolved to a raw pointer and skipped when null, since a button may already be
// gone when the popup closes.
void PopupPrivacyPolicyGDPRGraphics::RemoveListeners() {
    for (auto* button : {TermsOfServiceButton.Get(), PrivacyPolicyButton.Get(), AcceptButton.Get(), DenyButton.Get()})
        if (button) button->onClick.RemoveAllListeners();
}

}  // namespace Quintara::Settings
