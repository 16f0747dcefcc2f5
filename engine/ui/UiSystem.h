#pragma once
#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputSystem.h"

struct SDL_Window;

namespace Engine {

class Runtime;

// Wires the UI into the frame loop: in the input phase it reads the input (SDL events when it has
// a window) and sends the pointer events; in the render phase it draws every canvas.
class UiSystem {
public:
    // With a window, SDL events are read each frame and closing the window quits the application.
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

    Color clearColor = Color::black();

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
};

}  // namespace Engine
