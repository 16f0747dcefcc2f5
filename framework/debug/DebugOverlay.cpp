#include "framework/debug/DebugOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiSystem.h"

namespace KVKit {
namespace {

// Hands SDL's input events to the panels as they are queued, whoever pumps the queue (the UI system
// reads it for the game): wheel, keys and text reach ImGui this way.
// Only input and window events, which SDL queues while the main thread pumps; other events may be
// queued from SDL's own threads and never touch ImGui.
int ForwardEvent(void* userData, SDL_Event* event) {
    switch (event->type) {
        case SDL_MOUSEWHEEL:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_WINDOWEVENT:
            break;
        default:
            return 1;
    }
    auto* context = static_cast<ImGuiContext*>(userData);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    ImGui_ImplSDL2_ProcessEvent(event);
    ImGui::SetCurrentContext(previous);
    return 1;
}

}  // namespace

DebugOverlay::DebugOverlay(Engine::SdlRenderer& inner) : inner_(inner) {
    SDL_Renderer* renderer = inner_.Window() ? SDL_GetRenderer(inner_.Window()) : nullptr;
    if (!renderer) throw std::runtime_error("The debug overlay needs an SDL window with a renderer.");
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no window layout file in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(inner_.Window());
    ImGui_ImplSDLRenderer_Init(renderer);
    SDL_AddEventWatch(&ForwardEvent, context_);
    if (previous) ImGui::SetCurrentContext(previous);
}

DebugOverlay::~DebugOverlay() {
    SDL_DelEventWatch(&ForwardEvent, context_);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    if (previous && previous != context_) ImGui::SetCurrentContext(previous);
}

void DebugOverlay::Attach(Engine::UiSystem& ui) {
    std::weak_ptr<const Capture> capture = capture_;
    ui.Input().SetPointerCapture([capture](const Engine::PointerSample& sample) {
        const auto live = capture.lock();
        return live && !panels_.empty() &&
               live->Takes(sample.pointerId, sample.screenPosition.x, sample.screenPosition.y);
    });
}

bool DebugOverlay::Capture::Takes(std::int64_t pointerId, float x, float y) const {
    // ImGui's own answer follows the mouse it saw last frame; a finger lands without hovering first,
    // so the position is also tested against the windows the panels showed.
    if (wantsMouse && pointerId == Engine::InputSystem::kMousePointerId) return true;
    return std::any_of(windows.begin(), windows.end(),
                       [x, y](const auto& w) { return x >= w[0] && x < w[2] && y >= w[1] && y < w[3]; });
}

bool DebugOverlay::WantsEveryFrame() const { return !panels_.empty(); }

int DebugOverlay::AddPanel(Panel panel) {
    const int token = nextToken_++;
    panels_.push_back({token, std::move(panel)});
    return token;
}

void DebugOverlay::RemovePanel(int token) {
    std::erase_if(panels_, [token](const Entry& e) { return e.token == token; });
}

std::size_t DebugOverlay::PanelCount() { return panels_.size(); }

int DebugOverlay::Width() const { return inner_.Width(); }
int DebugOverlay::Height() const { return inner_.Height(); }
void DebugOverlay::BeginFrame(Engine::Color clearColor) { inner_.BeginFrame(clearColor); }
void DebugOverlay::FillRect(const Engine::ScreenRect& rect, Engine::Color color) { inner_.FillRect(rect, color); }
void DebugOverlay::DrawText(std::string_view utf8, const Engine::ScreenRect& box, const Engine::TextStyle& style) {
    inner_.DrawText(utf8, box, style);
}
void DebugOverlay::DrawTexture(const Engine::Texture& texture, const Engine::ScreenRect& source,
                               const Engine::ScreenRect& dest, Engine::Color tint) {
    inner_.DrawTexture(texture, source, dest, tint);
}
void DebugOverlay::SetClipRect(const std::optional<Engine::ScreenRect>& clip) { inner_.SetClipRect(clip); }
float DebugOverlay::MeasureText(std::string_view utf8, const std::filesystem::path& font, int pixelSize) {
    return inner_.MeasureText(utf8, font, pixelSize);
}
float DebugOverlay::LineHeight(const std::filesystem::path& font, int pixelSize) {
    return inner_.LineHeight(font, pixelSize);
}
bool DebugOverlay::ScreenshotPending() const { return inner_.ScreenshotPending(); }
Engine::PixelBuffer DebugOverlay::ReadPixels() { return inner_.ReadPixels(); }
void DebugOverlay::RequestScreenshot(const std::filesystem::path& file) { inner_.RequestScreenshot(file); }
bool DebugOverlay::ScreenshotWritten() const { return inner_.ScreenshotWritten(); }

void DebugOverlay::EndFrame() {
    // The game's clip must not cut the panels.
    inner_.SetClipRect(std::nullopt);
    DrawPanels();
    inner_.EndFrame();
}

void DebugOverlay::DrawPanels() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The window may be smaller than its drawable; draw in renderer pixels.
    io.DisplaySize = ImVec2(static_cast<float>(inner_.Width()), static_cast<float>(inner_.Height()));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    if (inputOverride) inputOverride(io);
    ImGui::NewFrame();
    // A panel may add or remove panels while drawing; draw the ones present when the frame began.
    const auto snapshot = panels_;
    for (const auto& entry : snapshot) entry.panel();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());

    capture_->wantsMouse = io.WantCaptureMouse;
    capture_->windows.clear();
    for (const ImGuiWindow* window : context_->Windows) {
        if (!window->Active || window->Hidden || window->IsFallbackWindow ||
            (window->Flags & ImGuiWindowFlags_NoMouseInputs))
            continue;
        const ImRect r = window->Rect();
        capture_->windows.push_back({r.Min.x, r.Min.y, r.Max.x, r.Max.y});
    }
    if (previous && previous != context_) ImGui::SetCurrentContext(previous);
}

}  // namespace KVKit
