#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Tutorial {

// The surprise level's explanation: one page at a time, the previous button everywhere but on the
// first page, the next button everywhere but on the last, and the close button on the last only.
class UISurpriseLevelTutorialPopup : public Popups::PopupBaseGraphics {
public:
    // Opens it over the current screen, without arguments.
    static void Open();

    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> prevButton;
    Engine::Ref<Engine::Button> closeButton;
    std::vector<Engine::Ref<Engine::GameObject>> contents;
    int currentPage = 0;

    void Next();
    void Prev();

protected:
    void Start() override;

private:
    void UpdateView();
    Engine::Subscription nextClick_, prevClick_, closeClick_;
};

}  // namespace Quintara::Tutorial
