#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace Engine {

class Canvas;

enum class PointerAction { Down, Move, Up };

// One pointer change, in window pixels (origin top left, y down).
struct PointerSample {
    std::int64_t pointerId = 0;
    PointerAction action = PointerAction::Move;
    Vector2 screenPosition;
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A change of the application's life cycle read from its window, named as a phone reports it.
enum class ApplicationEvent { FocusLost, Paused, Resumed, FocusGained };

// A finger on the screen this frame (window pixels, origin top left, y down).
struct Touch {
    std::int64_t fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement during this frame
    TouchPhase phase = TouchPhase::Began;
};

// Input for the frame: SDL mouse and touch unified into pointer samples, Escape as the back key,
// the mouse wheel as a zoom amount, and the same through injection for tests. Samples queue up and
// become this frame's at BeginFrame.
//
// The window's life cycle becomes the application's, in a phone's order and once per change: the
// application starts focused and running; losing focus is FocusLost; minimised or hidden is
// FocusLost (unless already lost), then Paused; restored or shown is Resumed (when paused); gaining
// focus is Resumed (when paused), then FocusGained (when lost). A repeated or unmatched report
// (MINIMIZED and HIDDEN together, RESTORED after a maximise, focus gained twice) changes nothing.
//
// The held mouse is a finger too: from its press to its release it stands among the touches
// (fingerId kMousePointerId) with its phase and its movement, so on a desktop a drag is what a
// finger's drag is, and code that reads touch 0 follows the mouse.
class InputSystem {
public:
    static constexpr std::int64_t kMousePointerId = -1;

    // Window size in SDL's window units and the drawable size in pixels; mouse positions are
    // scaled by their ratio, touch positions (0..1) by the drawable size.
    void SetWindowMetrics(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Only the window events of this window (its SDL id) count; 0, the default: any window's.
    void SetWindowId(std::uint32_t windowId) { windowId_ = windowId; }

    // Reads every pending SDL event. Returns false once the window was asked to close.
    bool PollSdlEvents();
    // SDL events the last PollSdlEvents read.
    int EventsRead() const { return eventsRead_; }
    void HandleSdlEvent(const SDL_Event& event);

    void InjectPointerDown(Vector2 screenPosition, std::int64_t pointerId = 0);
    void InjectPointerMove(Vector2 screenPosition, std::int64_t pointerId = 0);
    void InjectPointerUp(Vector2 screenPosition, std::int64_t pointerId = 0);
    // The same at a position in the canvas's reference space.
    void InjectPointerDown(const Canvas& canvas, Vector2 canvasPosition, std::int64_t pointerId = 0);
    void InjectPointerMove(const Canvas& canvas, Vector2 canvasPosition, std::int64_t pointerId = 0);
    void InjectPointerUp(const Canvas& canvas, Vector2 canvasPosition, std::int64_t pointerId = 0);
    void InjectBackKey();
    // Wheel notches, positive away from the user (zoom in).
    void InjectWheel(float notches);

    // Answers whether a pointer belongs to something drawn over the UI (a developer overlay), so
    // that the UI must not receive it. Asked at each press and at each move of a pointer that is
    // not pressed; a press keeps its answer for the whole stroke up to its release, so a stroke
    // begun on the UI stays the UI's and one begun on the overlay never reaches it. Null: none.
    using PointerCapture = std::function<bool(const PointerSample&)>;
    void SetPointerCapture(PointerCapture capture) { capture_ = std::move(capture); }

    // Makes the queued input this frame's input (without the samples the capture takes).
    void BeginFrame();

    const std::vector<PointerSample>& PointerSamples() const { return frameSamples_; }
    // The fingers down this frame (the held mouse among them), in the order they went down; a
    // finger lifted this frame is still here with phase Ended.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches_; }
    // Set when the window was uncovered or resized and must be drawn again.
    bool TakeRedrawRequest() { return std::exchange(redrawRequested_, false); }
    bool BackKeyPressedThisFrame() const { return backThisFrame_; }
    // The wheel's turn this frame in notches (fractions from smooth wheels and touchpads), positive
    // away from the user; 0 when it did not turn.
    float WheelDelta() const { return wheelThisFrame_; }
    // How far the mouse moved this frame with its middle button held (window pixels, y down); the
    // middle button moves views and is no pointer of the UI.
    Vector2 MiddleDragDelta() const { return middleDragThisFrame_; }
    // Where the mouse was last seen over the window (window pixels), once it has been seen.
    bool HasMousePosition() const { return haveMousePosition_; }
    Vector2 MousePosition() const { return mousePosition_; }
    bool QuitRequested() const { return quitRequested_; }
    // The life-cycle changes read since the last call, in order.
    std::vector<ApplicationEvent> TakeApplicationEvents() { return std::exchange(applicationEvents_, {}); }

private:
    int eventsRead_ = 0;
    void Queue(PointerAction action, Vector2 position, std::int64_t pointerId);
    void SeeMouse(Vector2 position);
    void OnWindowLifeCycle(std::uint8_t windowEvent);
    bool Captured(const PointerSample& sample);

    PointerCapture capture_;
    // Pressed pointers and whether their stroke was captured.
    std::vector<std::pair<std::int64_t, bool>> strokes_;

    std::vector<PointerSample> queued_;
    std::vector<PointerSample> frameSamples_;
    std::vector<Touch> touches_;
    bool redrawRequested_ = false;
    bool backQueued_ = false;
    bool backThisFrame_ = false;
    float wheelQueued_ = 0.0f;
    float wheelThisFrame_ = 0.0f;
    bool quitRequested_ = false;
    std::uint32_t windowId_ = 0;
    bool focused_ = true;
    bool paused_ = false;
    std::vector<ApplicationEvent> applicationEvents_;
    bool mouseDown_ = false;
    bool middleDown_ = false;
    Vector2 middleDragQueued_;
    Vector2 middleDragThisFrame_;
    bool haveMousePosition_ = false;
    Vector2 mousePosition_;
    float mouseScaleX_ = 1.0f;
    float mouseScaleY_ = 1.0f;
    float pixelWidth_ = 0.0f;
    float pixelHeight_ = 0.0f;
};

}  // namespace Engine
