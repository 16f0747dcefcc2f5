#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Engine {
class Button;
}

namespace Quintara::Settings {

// The consent popup: asks the privacy question with accept and deny, and links to the privacy
// policy and the terms of service. On the first ask neither a tap beside the card nor the back
// key dismisses it (the back key asks whether to leave the game instead); after an answer both
// close it.
class PopupPrivacyPolicyGDPRGraphics : public Popups::PopupBaseGraphics {
public:
    // The framework preference that stays true until the player has answered once.
    static constexpr const char* IS_FIRST_TIME_KEY = "GDPRPopupFirstTime";
    static bool IsFirstTime();
    static void IsFirstTime(bool value);

    Engine::Ref<Engine::Button> AcceptButton;
    Engine::Ref<Engine::Button> DenyButton;
    Engine::Ref<Engine::Button> BackgroundButton;
    Engine::Ref<Engine::Button> TermsOfServiceButton;
    Engine::Ref<Engine::Button> PrivacyPolicyButton;

    void UserAnswered(bool agreed);

protected:
    void Start() override;
    void OnBackKeyPressed() override;

private:
    Engine::Routine FixFontSizes();
    void RemoveListeners();
};

}  // namespace Quintara::Settings
