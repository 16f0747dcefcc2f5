#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputSystem.h"
#include "screens/special/ScrollerState.h"

namespace Quintara::Special {

// The touch-driven scroller of the special map's strip of cards. Positions are in cards: an
// Offset of 2 puts the third card where the first sits at 0. Every state change and every write
// of the selection is announced through the signal dispatcher. Main thread only.
class ScrollerControl {
public:
    using StateName = ScrollerStateName;

    static constexpr float SCROLL_SPEED = 24.0f;
    static constexpr float BLOCK_WIDTH = 768.0f;

    // What the states read of the input each frame: the fingers down, and how many screen pixels
    // one card spans.
    struct Input {
        std::vector<Engine::Touch> touches;
        float pixelsPerCard = BLOCK_WIDTH;
    };
    using InputSource = std::function<Input()>;

    explicit ScrollerControl(Engine::GameObject* scrollContainer);
    ~ScrollerControl();

    float Offset = 0.0f;

    int SelectedIndex() const { return selectedIndex; }
    // Clamped to the cards (0 without cards), then announced.
    void SetSelectedIndex(int index);
    int BlockCount() const { return blockCount; }
    // Stores the count and writes the selection again (clamping and announcing it).
    void SetBlockCount(int count);
    StateName CurrentState() const;
    Engine::GameObject* ScrollContainer() const { return scrollContainer_.Get(); }
    float BlockWidth() const { return blockWidth_; }

    void Update(float deltaTime);
    void GoToPressedState() { SetScrollerState(StateName::Pressed); }
    void GoToReleasedState() { SetScrollerState(StateName::Released); }
    void SetScrollerState(StateName name);
    // Only while released.
    void SelectNext();
    void SelectPrevious();

    // Where the states read touches from; by default the UI's input, with the card's width on
    // the strip's canvas.
    void SetInputSource(InputSource source) { input_ = std::move(source); }
    Input ReadInput() const;

private:
    Engine::Ref<Engine::GameObject> scrollContainer_;
    float blockWidth_ = BLOCK_WIDTH;
    std::unique_ptr<ScrollerState> scrollState;
    // The state replaced during its own Update, kept until that call has returned.
    std::unique_ptr<ScrollerState> retiredState_;
    int selectedIndex = 0;
    int blockCount = 0;
    InputSource input_;
};

}  // namespace Quintara::Special
