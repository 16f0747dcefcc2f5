#include "screens/special/ScrollerState.h"

#include <cmath>

#include "screens/special/ScrollerControl.h"

namespace Quintara::Special {

void ScrollerStatePressed::Update(float) {
    const auto input = scrollerControl.ReadInput();
    if (input.touches.size() != 1) return;
    const auto& touch = input.touches.front();
    if (touch.phase == Engine::TouchPhase::Moved && input.pixelsPerCard > 0) {
        // The strip follows the finger: a drag to the left moves it towards higher cards.
        scrollerControl.Offset -= touch.deltaPosition.x / input.pixelsPerCard;
    } else if (touch.phase == Engine::TouchPhase::Ended) {
        scrollerControl.SetScrollerState(StateName::Released);
    }
}

void ScrollerStatePressed::OnStop() {
    // The nearest card; halves go to the even neighbour.
    scrollerControl.SetSelectedIndex(static_cast<int>(std::nearbyint(scrollerControl.Offset)));
}

float ScrollerStateReleased::EaseFactor(float deltaTime) {
    return deltaTime > 0 ? 1.0f - std::exp(-ScrollerControl::SCROLL_SPEED * deltaTime) : 0.0f;
}

void ScrollerStateReleased::Update(float deltaTime) {
    scrollerControl.Offset +=
        (static_cast<float>(scrollerControl.SelectedIndex()) - scrollerControl.Offset) * EaseFactor(deltaTime);
    const auto input = scrollerControl.ReadInput();
    if (input.touches.size() != 1) {
        travelled_ = {0, 0};
        return;
    }
    const auto& touch = input.touches.front();
    if (touch.phase == Engine::TouchPhase::Began || touch.phase == Engine::TouchPhase::Ended) {
        travelled_ = {0, 0};
        return;
    }
    travelled_.x += touch.deltaPosition.x;
    travelled_.y += touch.deltaPosition.y;
    if (touch.phase == Engine::TouchPhase::Moved &&
        travelled_.x * travelled_.x + travelled_.y * travelled_.y > MOVEMENT_THRESHOLD * MOVEMENT_THRESHOLD) {
        // The drag counts from where the finger went down, so the strip stays under it.
        if (input.pixelsPerCard > 0) scrollerControl.Offset -= travelled_.x / input.pixelsPerCard;
        scrollerControl.SetScrollerState(StateName::Pressed);
    }
}

}  // namespace Quintara::Special
