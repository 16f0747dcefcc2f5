#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputSystem.h"

struct SDL_Window;

namespace Engine {

class Canvas;
class Runtime;

// Wires the UI into the frame loop: in the input phase it reads the input (SDL events when it has
// a window), hands the window's life-cycle changes to the frame loop as OnApplicationFocus and
// OnApplicationPause (see InputSystem), and sends the pointer events; in the render phase it brings
// every canvas's layout up to date and draws the camera's sprites and the canvases. A frame in
// which nothing that shows changed is not drawn again: the last one stays on screen.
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
    std::vector<Canvas*> drawnCanvases_;
    std::uint64_t drawnScene_ = 0;
    Color drawnClear_ = Color::clear();
    Vector2 drawnScreen_;
    FrameStats stats_;
};

}  // namespace Engine
