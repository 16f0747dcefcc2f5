#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ui/KVBackKeyManager.h"

namespace Engine {
class Animator;
class GameObject;
class Text;
}  // namespace Engine

namespace OstrelLocalization::UI {
class TextLocalize;
}

namespace Quintara::Audio {
class KVAudioHandle;
}

namespace Quintara::Tutorial {

// The talking mascot of the tutorials: Zuvo beside a text balloon, saying one locale key a page.
// Each page plays a voice line; a tap (or the back key) goes on to the next page, and after the
// last one the balloon (and, when asked, the mascot) leaves and the caller's close action runs.
//
// Building one (once per tutorial template):
//     SpeechBubbleGraphics& bubble = SpeechBubbleGraphics::Create(parentObject);
//     tutorialObject.StartRoutine(bubble.Show({"SomeLocaleKey"}, true, [] { ... }));
// Create makes the bubble's object under `parent`, stretched over it, with the mascot and its
// animator, the balloon with its label and animator, and the tap area bound to NextText; the
// object starts inactive.
class SpeechBubbleGraphics : public Engine::Behaviour {
public:
    static constexpr std::string_view VoiceLineFormat = "loc_zuvo_{0}_line";
    // A text of fewer code points than this plays the short voice line (1), any other the long one (2).
    static constexpr int LongTextLength = 26;

    static SpeechBubbleGraphics& Create(Engine::GameObject& parent);

    // Scene-supplied.
    Engine::Ref<OstrelLocalization::UI::TextLocalize> localization;
    Engine::Ref<Engine::Text> fakeButton;  // the tap area: taps reach NextText while it is a raycast target
    Engine::Ref<Engine::Animator> zuvoAnimation;
    Engine::Ref<Engine::Animator> balloonAnimation;

    // The animator parameter ids, from their names.
    const int OnboardingIn;
    const int OnboardingOut;
    const int OnboardingTextOn;
    const int OnboardingTextOff;

    SpeechBubbleGraphics();

    // Shows the pages; a routine for the caller to run on one of its own objects, ending once the
    // first page is fully presented. onClose runs when the bubble has closed.
    Engine::Routine Show(std::vector<std::string> localeKeys, bool dismissZuvo, std::function<void()> onClose);
    // The next page, or the close after the last one.
    void NextText();
    // When the tutorial takes its visuals down: removes the bubble's back-key action while it shows.
    void Teardown();

    // The voice line (1 or 2) for a page's text, by its length in code points.
    static int VoiceLineNumber(std::string_view text);
    static std::string VoiceLineName(int number);

    const std::vector<std::string>& LocaleKeys() const { return localeKeys_; }
    int CurrentIndex() const { return currentIndex_; }
    bool IsClosing() const { return closing_; }
    bool DismissZuvo() const { return dismissZuvo_; }
    bool HasCloseAction() const { return static_cast<bool>(onClose_); }
    bool TapsOn() const;
    const std::shared_ptr<Audio::KVAudioHandle>& AudioHandle() const { return audioHandle_; }
    KVKit::KVBackKeyManager::Handle BackKeyHandle() const { return backKeyHandle_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int SetTextMessage(int index);
    void StartIntroAnimation(Engine::Animator& animator);
    void StartDismissAnimation(Engine::Animator& animator);
    void ResetAnimationTriggers();
    Engine::Routine UpdateText(int targetIndex);
    Engine::Routine Close();
    Engine::Routine DismissBalloon();
    Engine::Routine DismissZuvoRoutine();
    Engine::Routine WaitAnimationToEnd(Engine::Ref<Engine::Animator> animator);
    Engine::Routine WaitSoundToEnd(std::shared_ptr<Audio::KVAudioHandle> handle);
    void SetTaps(bool on);
    void StopVoiceLine();
    void RemoveBackKeyAction();
    void PopBackKeyLock();

    std::vector<std::string> localeKeys_;
    int currentIndex_ = 0;
    std::function<void()> onClose_;
    bool dismissZuvo_ = true;
    std::shared_ptr<Audio::KVAudioHandle> audioHandle_;
    bool closing_ = false;
    KVKit::KVBackKeyManager::Handle backKeyHandle_ = 0;
    bool backKeyLocked_ = false;
    int showing_ = 0;  // counts the showings
};

}  // namespace Quintara::Tutorial
