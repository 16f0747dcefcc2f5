/*
 * Gathers SDL events and injected input between frames and hands them out as one consistent state
 * per frame. HandleSdlEvent and the Inject methods only add to queued values; BeginFrame moves
 * these into the frame's samples, wheel, middle drag, back key and touches, and empties the
 * queues. Input that arrives after BeginFrame therefore waits for the next one. Captured sits
 * between the two and withholds strokes claimed by the capture callback. Window events take a
 * separate path, becoming a tidy sequence of application events.
 */
#include "engine/ui/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/StartupTrace.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// Mouse events arrive in window units and are multiplied by these scales to get pixels: a window
// 800 wide with 1600 pixels gives 2, so x = 100 becomes 200. Samples are converted as they are
// read, so those already queued keep the earlier scale. A window size of zero falls back to a
// scale of 1.
void InputSystem::SetWindowMetrics(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    mouseScaleX_ = windowWidth > 0 ? static_cast<float>(pixelWidth) / windowWidth : 1.0f;
    mouseScaleY_ = windowHeight > 0 ? static_cast<float>(pixelHeight) / windowHeight : 1.0f;
    pixelWidth_ = static_cast<float>(pixelWidth);
    pixelHeight_ = static_cast<float>(pixelHeight);
}

bool InputSystem::PollSdlEvents() {
    SDL_Event event;
    eventsRead_ = 0;
    while (SDL_PollEvent(&event) != 0) {
        ++eventsRead_;
        HandleSdlEvent(event);
    }
    // Nothing here resets the flag, so after a quit event later calls keep returning false.
    return !quitRequested_;
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // With windowId_ at 0, events of any window are accepted.
            if (windowId_ != 0 && event.window.windowID != windowId_) break;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                redrawRequested_ = true;
            }
            OnWindowLifeCycle(event.window.event);
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding the key down asks for back once.
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                backQueued_ = true;
            }
            break;
        // Mouse events that SDL synthesises from touch are skipped: the finger events carry them.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_MIDDLE) {
                middleDown_ = true;
                // Records where the drag starts, so that the next motion is measured from the
                // press. The middle button queues no pointer sample.
                SeeMouse({event.button.x * mouseScaleX_, event.button.y * mouseScaleY_});
            }
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                StartupTrace::MarkQuiet(StartupTrace::kPointerDown);
                mouseDown_ = true;
                Queue(PointerAction::Down, {event.button.x * mouseScaleX_, event.button.y * mouseScaleY_},
                      kMousePointerId);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_MIDDLE)
                middleDown_ = false;
            // A release counts only after a press seen here, so one whose press was never received
            // queues no stray Up.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                Queue(PointerAction::Up, {event.button.x * mouseScaleX_, event.button.y * mouseScaleY_},
                      kMousePointerId);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                const float turn = event.wheel.preciseY;
                // A flipped direction means that the system has inverted the values, so the sign
                // is turned back: a preciseY of 1.5 adds -1.5. Turns add up until the next frame.
                wheelQueued_ += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -turn : turn;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const Vector2 at{event.motion.x * mouseScaleX_, event.motion.y * mouseScaleY_};
                // Must run before SeeMouse overwrites the previous position. Several motions in a
                // frame add up: x going 100, 104, 110 gives 4 + 6 = 10. Without an earlier
                // position there is nothing to measure from.
                if (middleDown_ && haveMousePosition_) middleDragQueued_ += at - mousePosition_;
                SeeMouse(at);
                // Queued with no button held too, since hovering depends on these moves.
                Queue(PointerAction::Move, {event.motion.x * mouseScaleX_, event.motion.y * mouseScaleY_},
                      kMousePointerId);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const PointerAction action = event.type == SDL_FINGERDOWN ? PointerAction::Down
                                         : event.type == SDL_FINGERUP ? PointerAction::Up
                                                                      : PointerAction::Move;
            // Finger ids start at 0 on most devices; keep them apart from the mouse's -1.
            const std::int64_t id = event.tfinger.fingerId < 0 ? event.tfinger.fingerId - 1 : event.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // pixel size and not by the mouse scales: 0.5 of 1600 is 800.
            Queue(action, {event.tfinger.x * pixelWidth_, event.tfinger.y * pixelHeight_}, id);
            break;
        }
        default:
            break;
    }
}

// Desktops report minimising and restoring in varying orders and pairs (X11 sends HIDDEN and
// MINIMIZED, then SHOWN and RESTORED, with the focus changes before or after); the state keeps each
// change to one call in the order a phone makes them.
void InputSystem::OnWindowLifeCycle(std::uint8_t windowEvent) {
    // Each step does nothing when its state already holds, which is what folds paired events
    // together: HIDDEN followed by MINIMIZED yields one FocusLost and one Paused.
    const auto loseFocus = [this] {
        if (!focused_) return;
        focused_ = false;
        applicationEvents_.push_back(ApplicationEvent::FocusLost);
    };
    const auto pause = [this] {
        if (paused_) return;
        paused_ = true;
        applicationEvents_.push_back(ApplicationEvent::Paused);
    };
    const auto resume = [this] {
        if (!paused_) return;
        paused_ = false;
        applicationEvents_.push_back(ApplicationEvent::Resumed);
    };
    const auto gainFocus = [this] {
        if (focused_) return;
        focused_ = true;
        applicationEvents_.push_back(ApplicationEvent::FocusGained);
    };
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            loseFocus();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Focus goes before the pause, even when the system reports the focus change later;
            // that late event then finds focused_ false and adds nothing.
            loseFocus();
            pause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // Focus isn't assumed to come back with the window; it waits for its own event.
            resume();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // If focus is reported before RESTORED, Resumed is still sent ahead of FocusGained,
            // and the later RESTORED adds nothing.
            resume();  // a window with the keyboard is on screen
            gainFocus();
            break;
        default:
            break;
    }
}

void InputSystem::Queue(PointerAction action, Vector2 position, std::int64_t pointerId) {
    queued_.push_back({pointerId, action, position});
    // Injected mouse samples come through here as well, so they move the known mouse position just
    // as real ones do.
    if (pointerId == kMousePointerId) SeeMouse(position);
}

void InputSystem::SeeMouse(Vector2 position) {
    haveMousePosition_ = true;
    mousePosition_ = position;
}

void InputSystem::InjectPointerDown(Vector2 p, std::int64_t id) { Queue(PointerAction::Down, p, id); }
void InputSystem::InjectPointerMove(Vector2 p, std::int64_t id) { Queue(PointerAction::Move, p, id); }
void InputSystem::InjectPointerUp(Vector2 p, std::int64_t id) { Queue(PointerAction::Up, p, id); }

// The canvas point is turned into screen pixels at once, so a canvas that changes before the next
// frame doesn't move the sample.
void InputSystem::InjectPointerDown(const Canvas& c, Vector2 p, std::int64_t id) {
    Queue(PointerAction::Down, c.CanvasToScreen(p), id);
}
void InputSystem::InjectPointerMove(const Canvas& c, Vector2 p, std::int64_t id) {
    Queue(PointerAction::Move, c.CanvasToScreen(p), id);
}
void InputSystem::InjectPointerUp(const Canvas& c, Vector2 p, std::int64_t id) {
    Queue(PointerAction::Up, c.CanvasToScreen(p), id);
}

void InputSystem::InjectBackKey() { backQueued_ = true; }

void InputSystem::InjectWheel(float notches) { wheelQueued_ += notches; }

// Tells whether a sample is withheld from the frame. The callback is asked at the press, and its
// answer is kept for that pointer until the release, so a stroke is never split between two
// receivers. This changes strokes_, so each sample must be passed once and in order.
bool InputSystem::Captured(const PointerSample& sample) {
    auto stroke =
        std::find_if(strokes_.begin(), strokes_.end(), [&](const auto& s) { return s.first == sample.pointerId; });
    if (sample.action == PointerAction::Down) {
        // A second Down without an Up asks again and replaces the earlier answer.
        const bool captured = capture_ && capture_(sample);
        if (stroke == strokes_.end())
            strokes_.emplace_back(sample.pointerId, captured);
        else
            stroke->second = captured;
        return captured;
    }
    // Outside a stroke, each hovering move is put to the callback on its own, while a lone Up is
    // let through.
    if (stroke == strokes_.end()) return sample.action == PointerAction::Move && capture_ && capture_(sample);
    // Copied out first, because erasing the entry invalidates the iterator.
    const bool captured = stroke->second;
    if (sample.action == PointerAction::Up) strokes_.erase(stroke);
    return captured;
}

void InputSystem::BeginFrame() {
    frameSamples_.clear();
    for (const PointerSample& s : queued_)
        if (!Captured(s)) frameSamples_.push_back(s);
    queued_.clear();
    // A flag and not a count: several back presses between two frames arrive as one.
    backThisFrame_ = backQueued_;
    // Taking the sum and zeroing it together means that each turn is reported in one frame only,
    // and a frame without input reads zero.
    wheelThisFrame_ = std::exchange(wheelQueued_, 0.0f);
    middleDragThisFrame_ = std::exchange(middleDragQueued_, Vector2::zero());
    // Fingers lifted last frame are gone; the others stand still until a sample moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        // Set for every remaining touch before the samples are applied, so phase and delta
        // describe this frame alone.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    // The mouse joins the touches at its press and leaves them after its release; its moves in
    // between move it like a finger's (hovering moves find no touch and are skipped below).
    for (const PointerSample& s : frameSamples_) {
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == s.pointerId; });
        if (s.action == PointerAction::Down) {
            if (it == touches_.end()) {
                // A new touch has no delta, as there is no earlier position to compare with.
                touches_.push_back({s.pointerId, s.screenPosition, Vector2::zero(), TouchPhase::Began});
            } else {
                it->deltaPosition += s.screenPosition - it->position;
                it->position = s.screenPosition;
            }
            continue;
        }
        if (it == touches_.end()) continue;  // a finger that was never down
        // The delta is added before the position is replaced, so it covers the whole frame:
        // samples at 14 and 20 after 10 give 4 + 6 = 10.
        it->deltaPosition += s.screenPosition - it->position;
        it->position = s.screenPosition;
        // A move in the same frame as the press leaves the phase at Began, so readers of the
        // touches don't miss the press.
        if (s.action == PointerAction::Up)
            it->phase = TouchPhase::Ended;
        else if (it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
    }
    backQueued_ = false;
}

}  // namespace Engine
