/*
 * Connects input, layout and drawing to the frame loop. Attach registers two hooks: one reads the
 * window's events and passes pointer samples to the UI events, the other lays out the canvases and
 * draws if something differs from the last drawn frame. The system constructed last is the current
 * one and lends its renderer to Text for measuring.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
UiSystem* g_current = nullptr;
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Deliver(Runtime& runtime, ApplicationEvent event) {
    switch (event) {
        case ApplicationEvent::FocusLost:
            runtime.SendApplicationFocus(false);
            break;
        case ApplicationEvent::Paused:
            runtime.SendApplicationPause(true);
            break;
        case ApplicationEvent::Resumed:
            runtime.SendApplicationPause(false);
            break;
        case ApplicationEvent::FocusGained:
            runtime.SendApplicationFocus(true);
            break;
    }
}
}  // namespace

UiSystem::UiSystem(IRenderer& renderer, SDL_Window* window) : renderer_(renderer), window_(window) {
    g_current = this;
    Canvas::SetScreenSize(renderer_.Width(), renderer_.Height());
    Text::SetMeasurer(&renderer_);
    // Without a window no SDL events are polled, but the rest of ProcessInput still runs.
    if (window_ != nullptr) input_.SetWindowId(SDL_GetWindowID(window_));
}

UiSystem::~UiSystem() {
    // The frame loop may already be gone; only a live one still holds our hooks.
    if (runtime_ != nullptr && Runtime::Current() == runtime_) {
        runtime_->RemoveHook(inputHook_);
        runtime_->RemoveHook(renderHook_);
    }
    // A system made later may have taken over; its measurer must then stay in place.
    if (g_current == this) {
        g_current = nullptr;
        Text::SetMeasurer(nullptr);
    }
}

UiSystem* UiSystem::Current() { return g_current; }

// Both hooks capture this, so the destructor has to remove them while the runtime lives.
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
        // A resize read among the events counts from this frame on: the frame's updates (the safe
        // area's, the layouts') already see the new size.
        Canvas::SetScreenSize(renderer_.Width(), renderer_.Height());
    }
    // A system that was not attached falls back to the current runtime; with neither, the
    // application events are dropped.
    Runtime* runtime = runtime_ != nullptr ? runtime_ : Runtime::Current();
    for (ApplicationEvent event : input_.TakeApplicationEvents())
        if (runtime != nullptr) Deliver(*runtime, event);
    input_.BeginFrame();
    if (input_.TakeRedrawRequest()) redrawNeeded_ = true;
    events_.Process(input_.PointerSamples());
}

void UiSystem::Render() {
    const auto start = Clock::now();
    Canvas::SetScreenSize(renderer_.Width(), renderer_.Height());
    // Layout comes before the checks below, so that they judge the canvases as they would be
    // drawn.
    Canvas::ForceUpdateCanvases();
    const auto canvases = Canvas::ActiveCanvases();
    const Camera* camera = Camera::main();
    const std::uint64_t scene = camera != nullptr ? camera->SceneKey() : 0;
    // The drawn values describe the last frame really drawn, not the last call, so a change stays
    // pending until it is on screen. Without a camera the scene key is 0.
    bool redraw = redrawNeeded_ || renderer_.ScreenshotPending() || renderer_.WantsEveryFrame() ||
                  canvases != drawnCanvases_ || scene != drawnScene_ || !(clearColor == drawnClear_) ||
                  !(Canvas::ScreenSize() == drawnScreen_);
    // Once redraw is true, the remaining canvases are not asked.
    for (const Canvas* c : canvases) redraw = redraw || c->NeedsRedraw();
    const auto laidOut = Clock::now();
    stats_.layoutSeconds = Seconds(laidOut - start);
    stats_.drawn = redraw;
    stats_.drawSeconds = 0;
    if (!redraw) return;

    renderer_.BeginFrame(clearColor);
    // The camera's sprites go first, so that the canvases cover them.
    if (camera != nullptr) camera->Render(renderer_);
    for (Canvas* canvas : canvases) canvas->Render(renderer_);
    renderer_.EndFrame();
    // Cleared only after drawing; the early return above leaves the request and the recorded state
    // alone.
    redrawNeeded_ = false;
    drawnCanvases_ = canvases;
    drawnScene_ = scene;
    drawnClear_ = clearColor;
    drawnScreen_ = Canvas::ScreenSize();
    stats_.drawSeconds = Seconds(Clock::now() - laidOut);
}

}  // namespace Engine
