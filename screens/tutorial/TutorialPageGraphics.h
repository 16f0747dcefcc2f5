#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Tutorial {

class TutorialPageSceneArguments;

// A campaign's paged tutorial: its scene holds the pages; this shows one at a time with a row of
// dots built for them, the arrows and a tap-anywhere area to page, and a leave button. Paging
// wraps around when isLoopable; otherwise the arrows and the tap area go dull at the ends.
// The opener's OnClose (from the scene's TutorialPageSceneArguments) runs once it has closed.
class TutorialPageGraphics : public Popups::PopupBaseGraphics {
public:
    bool isLoopable = true;
    // An image (kept hidden in the scene) each dot is copied from, and the layout the dots go in.
    Engine::Ref<Engine::Image> dotTemplate;
    Engine::Ref<Engine::GameObject> dotsContainer;
    std::shared_ptr<Engine::Sprite> dotEmpty;
    std::shared_ptr<Engine::Sprite> dotFill;
    Engine::Ref<Engine::Button> buttonLeft;
    Engine::Ref<Engine::Button> buttonRight;
    Engine::Ref<Engine::Button> backgroundTouchButton;
    Engine::Ref<Engine::Button> buttonLeave;
    std::vector<Engine::Ref<Engine::GameObject>> pages;
    int selectedPageIndex = 0;
    std::vector<Engine::Ref<Engine::Image>> dotInstances;

    void ShowNextPage() { ShowPage(1); }
    void ShowPreviousPage() { ShowPage(-1); }

protected:
    void OnAwake() override;

private:
    void BuildDots();
    void ShowPage(int step);
    Engine::Routine RebuildDotsLayoutNextFrame();

    std::shared_ptr<TutorialPageSceneArguments> arguments_;
    Engine::Subscription leftClick_, rightClick_, backgroundClick_, leaveClick_;
};

}  // namespace Quintara::Tutorial
