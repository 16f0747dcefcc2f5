#pragma once
#include "engine/core/Math.h"
#include "screens/special/ScrollerStateChangedSignal.h"

namespace Quintara::Special {

class ScrollerControl;

// One state of the carousel's scroller, bound to its control.
class ScrollerState {
public:
    using StateName = ScrollerStateName;

    explicit ScrollerState(ScrollerControl& control) : scrollerControl(control) {}
    virtual ~ScrollerState() = default;

    virtual void OnStart() {}
    virtual void Update(float deltaTime) = 0;
    virtual void OnStop() {}

protected:
    ScrollerControl& scrollerControl;
};

// A finger drags the strip: the strip follows the finger's movement (in cards: pixels over the
// card's width on the screen) until the finger lifts; then the nearest card is selected.
class ScrollerStatePressed : public ScrollerState {
public:
    using ScrollerState::ScrollerState;
    void Update(float deltaTime) override;
    void OnStop() override;
};

// The strip eases to the selected card; a finger that has moved far enough starts a drag.
class ScrollerStateReleased : public ScrollerState {
public:
    // How far (pixels) a finger must move from where it went down before the strip follows it.
    static constexpr float MOVEMENT_THRESHOLD = 50.0f;

    using ScrollerState::ScrollerState;
    void Update(float deltaTime) override;

    // The share of the remaining distance an ease of `deltaTime` seconds covers: the same over a
    // second whatever the frame rate, and never past the target.
    static float EaseFactor(float deltaTime);

private:
    Engine::Vector2 travelled_{0, 0};  // the finger's movement since it went down
};

}  // namespace Quintara::Special
