#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"

namespace Quintara::Popups {

// A short sentence in a dark pill near the foot of the screen, over every screen and popup, that
// goes by itself after a moment and takes no touch: why a tap did nothing (a link this device
// cannot open, a locked button). One toast object is made on the first Show and kept across scene
// loads; a new Show replaces the sentence and starts its time again.
class ToastMessage : public Engine::Behaviour {
public:
    static constexpr int SortingOrder = 950;  // over the popups (100), under the loading locker (1000)
    static constexpr float DisplaySeconds = 2.5f;

    // Shows the text of `localeKey` in the current language, with `value` as its {0} when given.
    static void Show(const std::string& localeKey, const std::string& value = {});
    // What a link the platform could not open says (when `opened` is false); answers `opened`.
    static constexpr const char* LinkUnavailableLocaleKey = "LinkUnavailableLocaleKey";
    static bool SayWhenNotOpened(bool opened);
    // The key shown now, or empty while no toast is up.
    static std::string ShownKey();

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> pill;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> message;

protected:
    void OnDestroy() override;

private:
    static ToastMessage& Instance();
    void Display(const std::string& localeKey, const std::string& value);
    Engine::Routine HideLater();

    Engine::RoutineHandle hide_;
    std::string shownKey_;
    static inline ToastMessage* instance_ = nullptr;
};

}  // namespace Quintara::Popups
