#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {
UiSystem* g_current = nullptr;
}

UiSystem::UiSystem(IRenderer& renderer, SDL_Window* window) : renderer_(renderer), window_(window) {
    g_current = this;
    Canvas::SetScreenSize(renderer_.Width(), renderer_.Height());
}

UiSystem::~UiSystem() {
    // The frame loop may already be gone; only a live one still holds our hooks.
    if (runtime_ != nullptr && Runtime::Current() == runtime_) {
        runtime_->RemoveHook(inputHook_);
        runtime_->RemoveHook(renderHook_);
    }
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::Current() { return g_current; }

void UiSystem::Attach(Runtime& runtime) {
    runtime_ = &runtime;
    inputHook_ = runtime.AddInputHook([this] { ProcessInput(); });
    renderHook_ = runtime.AddRenderHook([this] { Render(); });
}

void UiSystem::ProcessInput() {
    Canvas::SetScreenSize(renderer_.Width(), renderer_.Height());
    if (window_ != nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        input_.SetWindowMetrics(w, h, renderer_.Width(), renderer_.Height());
        if (!input_.PollSdlEvents()) Application::Quit();
    }
    input_.BeginFrame();
    events_.Process(input_.PointerSamples());
}

void UiSystem::Render() {
    Canvas::SetScreenSize(renderer_.Width(), renderer_.Height());
    renderer_.BeginFrame(clearColor);
    for (const Canvas* canvas : Canvas::ActiveCanvases()) canvas->Render(renderer_);
    renderer_.EndFrame();
}

}  // namespace Engine
