#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/ScreenDamage.h"

struct SDL_Window;

namespace Engine {

class Camera;
class Canvas;
class Runtime;

// Wires the UI into the frame loop: in the input phase it reads the input (SDL events when it has
// a window), hands the window's life-cycle changes to the frame loop as OnApplicationFocus and
// OnApplicationPause (see InputSystem), and sends the pointer events; in the render phase it brings
// every canvas's layout up to date and draws the camera's sprites and the canvases. A frame in
// which nothing that shows changed is not drawn again: the last one stays on screen. With a
// renderer that keeps its frame, a frame draws only where its graphics changed (their old and new
// places, less what unchanged opaque graphics above keep covered); a new set of canvases, a
// camera change, a resize or an expose draws all. Nothing is drawn that an opaque graphic drawn
// later covers.
class UiSystem {
public:
    // With a window, SDL events are read each frame (that window's window events only) and closing
    // the window quits the application.
    explicit UiSystem(IRenderer& renderer, SDL_Window* window = nullptr);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The UI system in use, or null.
    static UiSystem* Current();

    // Adds the input and render hooks to the frame loop; they are removed when this ends.
    void Attach(Runtime& runtime);

    void ProcessInput();
    void Render();
    // Makes the next Render draw even when nothing changed.
    void SetRedrawNeeded() { redrawNeeded_ = true; }

    Color clearColor = Color::black();

    // Time spent by the last Render (seconds) and whether it drew.
    struct FrameStats {
        double layoutSeconds = 0;
        double drawSeconds = 0;
        bool drawn = false;
        bool whole = false;         // drawn all over
        long long pixelsDrawn = 0;  // of the regions drawn
        int graphicsDrawn = 0;      // graphics drawn, counted once per region
    };
    const FrameStats& LastFrameStats() const { return stats_; }

    InputSystem& Input() { return input_; }
    EventSystem& Events() { return events_; }
    IRenderer& Renderer() { return renderer_; }

private:
    IRenderer& renderer_;
    SDL_Window* window_;
    InputSystem input_;
    EventSystem events_;
    Runtime* runtime_ = nullptr;
    int inputHook_ = 0;
    int renderHook_ = 0;
    bool redrawNeeded_ = true;
    bool waitsOnWindow_ = false;
    // QUINTARA_CHECK_PARTIAL_FRAMES=1: every partial frame is drawn whole again and compared, and
    // pixels it left unlike the whole frame are logged as an error (a check for the damage's
    // bookkeeping, slow); QUINTARA_CHECK_PARTIAL_FRAMES_DIR names a folder for both pictures.
    bool checkPartialFrames_ = false;
    void CheckPartialFrame(const std::vector<Canvas*>& canvases,
                           const Camera* camera);  // the frame loop sleeps in SDL's event wait
    std::uint64_t drawnScene_ = 0;
    Color drawnClear_ = Color::clear();
    Vector2 drawnScreen_;
    FrameStats stats_;
    // The graphics of the last frame drawn and of this one, in drawing order, with their canvas.
    std::vector<DamageItem> drawnItems_, items_;
    std::vector<Canvas*> itemCanvas_, itemCanvasBefore_;  // the canvas of each of items_, drawnItems_
    std::vector<ScreenRect> regionsOnScreen_;
    std::vector<std::size_t> occluders_;
    std::vector<std::uint8_t> shown_;
    ScreenDamage damage_;
};

}  // namespace Engine
