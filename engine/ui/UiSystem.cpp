#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
UiSystem* g_current = nullptr;
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
// Graphics appearing in one frame from which their pictures are prepared together.
constexpr std::size_t kManyAppeared = 8;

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
    const char* check = std::getenv("QUINTARA_CHECK_PARTIAL_FRAMES");
    checkPartialFrames_ = check != nullptr && std::string_view(check) == "1";
    g_current = this;
    Canvas::SetScreenSize(renderer_.Width(), renderer_.Height());
    Text::SetMeasurer(&renderer_);
    if (window_ != nullptr) input_.SetWindowId(SDL_GetWindowID(window_));
}

UiSystem::~UiSystem() {
    // The frame loop may already be gone; only a live one still holds our hooks.
    if (runtime_ != nullptr && Runtime::Current() == runtime_) {
        runtime_->RemoveHook(inputHook_);
        runtime_->RemoveHook(renderHook_);
        if (waitsOnWindow_) runtime_->Waker()->SetWait(nullptr, nullptr);
    }
    if (g_current == this) {
        g_current = nullptr;
        Text::SetMeasurer(nullptr);
    }
}

UiSystem* UiSystem::Current() { return g_current; }

namespace {

// Whether SDL's video driver waits for events (rather than polling for them every millisecond).
bool DriverWaitsForEvents() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string_view name(driver);
    return name != "offscreen" && name != "dummy";
}

}  // namespace

void UiSystem::Attach(Runtime& runtime) {
    runtime_ = &runtime;
    inputHook_ = runtime.AddInputHook([this] { ProcessInput(); });
    renderHook_ = runtime.AddRenderHook([this] {
        Render();
        // A frame that drew may be one of an animation: the next comes at the frame rate, and the
        // first that draws nothing lets the loop rest.
        if (stats_.drawn && runtime_ != nullptr) runtime_->RequestFrame();
    });
    if (window_ != nullptr && DriverWaitsForEvents()) {
        // Between frames the loop sleeps in SDL's own wait, so that an input wakes it at once.
        static const Uint32 wakeEvent = SDL_RegisterEvents(1);
        waitsOnWindow_ = wakeEvent != static_cast<Uint32>(-1);
        if (waitsOnWindow_) {
            runtime.Waker()->SetWait(
                [](std::chrono::steady_clock::time_point deadline) {
                    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
                    if (ms > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<long long>(ms, 1000)));
                },
                [] {
                    SDL_Event event{};
                    event.type = wakeEvent;
                    SDL_PushEvent(&event);
                });
        }
    }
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
    Runtime* runtime = runtime_ != nullptr ? runtime_ : Runtime::Current();
    for (ApplicationEvent event : input_.TakeApplicationEvents())
        if (runtime != nullptr) Deliver(*runtime, event);
    input_.BeginFrame();
    if (input_.TakeRedrawRequest()) redrawNeeded_ = true;
    // An input is answered in the frames that follow it at the frame rate.
    if (runtime != nullptr && (input_.EventsRead() > 0 || !input_.PointerSamples().empty())) runtime->RequestFrame();
    events_.Process(input_.PointerSamples());
}

namespace {

// What the damage of a frame compares of an item: all that changes its pixels, and where its
// canvas puts them on the screen.
std::uint64_t ItemState(const Canvas::DrawItem& item, float pixelsPerUnit, float screenHeight) {
    VisualKey key;
    key.Add(item.visualKey).Add(item.canvasRect).Add(item.scale).Add(item.alpha);
    key.Add(pixelsPerUnit).Add(screenHeight);
    key.Add(item.clip.has_value());
    if (item.clip) key.Add(*item.clip);
    key.Add(item.hole.has_value());
    if (item.hole) key.Add(*item.hole);
    return key.Value();
}

ScreenRect Cut(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void UiSystem::CheckPartialFrame(const std::vector<Canvas*>& canvases, const Camera* camera) {
    const PixelBuffer partial = renderer_.ReadPixels();
    renderer_.BeginFrame(clearColor);
    if (camera != nullptr) camera->Render(renderer_);
    for (Canvas* canvas : canvases) canvas->Render(renderer_);
    const PixelBuffer whole = renderer_.ReadPixels();
    if (partial.pixels.size() != whole.pixels.size()) return;
    PixelRect stale{whole.width, whole.height, -1, -1};
    long count = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x)
            if (partial.At(x, y) != whole.At(x, y)) {
                ++count;
                stale = {std::min(stale.x0, x), std::min(stale.y0, y), std::max(stale.x1, x + 1),
                         std::max(stale.y1, y + 1)};
            }
    const char* folder = std::getenv("QUINTARA_CHECK_PARTIAL_FRAMES_DIR");
    if (count > 0 && folder != nullptr && *folder != '\0') {
        static int written = 0;
        const std::string base = std::string(folder) + "/frame-" + std::to_string(++written);
        Screenshot::SavePng(partial, base + "-partial.png", nullptr);
        Screenshot::SavePng(whole, base + "-whole.png", nullptr);
    }
    if (count > 0)
        Debug::LogError("[UiSystem] A partial frame left " + std::to_string(count) +
                        " pixels unlike a whole frame in (" + std::to_string(stale.x0) + ", " +
                        std::to_string(stale.y0) + ") - (" + std::to_string(stale.x1) + ", " +
                        std::to_string(stale.y1) + ")");
}

void UiSystem::Render() {
    const auto start = Clock::now();
    Canvas::SetScreenSize(renderer_.Width(), renderer_.Height());
    Canvas::ForceUpdateCanvases();
    const auto canvases = Canvas::ActiveCanvases();
    const Camera* camera = Camera::main();
    const std::uint64_t scene = camera != nullptr ? camera->SceneKey() : 0;
    const PixelRect screen{0, 0, renderer_.Width(), renderer_.Height()};

    // This frame's graphics, as the damage sees them.
    items_.clear();
    itemCanvas_.clear();
    for (Canvas* canvas : canvases) {
        const float pixelsPerUnit = canvas->ScaleFactor();
        for (const Canvas::DrawItem& item : canvas->Items()) {
            const std::uint64_t state = ItemState(item, pixelsPerUnit, Canvas::ScreenSize().y);
            const std::size_t at = items_.size();
            // Only a graphic large enough to hide others is asked whether it is opaque.
            const bool mayHide = item.alpha >= 1.0f && !item.hole;
            // The same graphic in the same state as in the last frame lies where it lay; one that
            // could hide others but was not known to is asked again (a texture's opacity is
            // learnt as it is first drawn).
            if (at < drawnItems_.size() && drawnItems_[at].id == item.graphic && drawnItems_[at].state == state &&
                itemCanvasBefore_[at] == canvas &&
                (!mayHide || !drawnItems_[at].opaque.Empty() ||
                 drawnItems_[at].bounds.Area() < ScreenDamage::kMinOccluderArea)) {
                items_.push_back(drawnItems_[at]);
                itemCanvas_.push_back(canvas);
                continue;
            }
            Rect drawn = item.graphic->DrawnRect(item.canvasRect);
            ScreenRect bounds = canvas->CanvasToScreen(drawn);
            if (item.clip) bounds = Cut(bounds, canvas->CanvasToScreen(*item.clip));
            PixelRect opaque;
            if (mayHide && PixelRect::Around(bounds).Area() >= ScreenDamage::kMinOccluderArea) {
                if (auto o = item.graphic->OpaqueRect(item.canvasRect, item.scale)) {
                    ScreenRect inside = canvas->CanvasToScreen(*o);
                    if (item.clip) inside = Cut(inside, canvas->CanvasToScreen(*item.clip));
                    opaque = PixelRect::Inside(inside);
                }
            }
            // A graphic that puts no pixel anywhere (a clear touch blocker) has no bounds: it
            // comes and goes without anything being redrawn.
            const PixelRect around =
                drawn.width > 0.0f && drawn.height > 0.0f ? PixelRect::Around(bounds).Intersect(screen) : PixelRect{};
            items_.push_back({item.graphic, state, around, opaque});
            itemCanvas_.push_back(canvas);
        }
    }

    // A canvas that comes or goes is drawn as its graphics are: they appear or go like any other.
    const bool newScreen = redrawNeeded_ || scene != drawnScene_ || !(clearColor == drawnClear_) ||
                           !(Canvas::ScreenSize() == drawnScreen_);
    bool forced = newScreen || renderer_.WantsEveryFrame();
    // A new screen (or size) brings pictures not drawn before, and so does a frame where many
    // graphics appear (a screen of canvases replacing another under the same camera, a popup).
    bool prepare = newScreen;
    const std::vector<PixelRect>* changed = nullptr;
    if (!forced) {
        changed = damage_.Compute(drawnItems_, items_, screen);
        forced = changed == nullptr;
        prepare = forced || damage_.Appeared() >= kManyAppeared;
    }
    const bool draw = forced || !changed->empty() || renderer_.ScreenshotPending();
    // Without a kept frame every frame drawn is drawn all over.
    const bool whole = forced || !renderer_.RetainsFrame();

    // A canvas is covered when opaque graphics of later canvases hide every graphic of it.
    ScreenDamage::Occluders(items_, occluders_);
    for (std::size_t first = 0; first < items_.size();) {
        Canvas* canvas = itemCanvas_[first];
        std::size_t end = first;
        while (end < items_.size() && itemCanvas_[end] == canvas) ++end;
        bool covered = true;
        const auto later = std::lower_bound(occluders_.begin(), occluders_.end(), end);
        for (std::size_t i = first; i < end && covered; ++i) {
            const PixelRect& b = items_[i].bounds;
            if (b.Empty()) continue;
            covered = std::any_of(later, occluders_.end(), [&](std::size_t o) { return items_[o].opaque.Contains(b); });
        }
        canvas->SetCovered(covered);
        first = end;
    }
    for (Canvas* canvas : canvases)
        if (canvas->Items().empty()) canvas->SetCovered(false);

    const auto laidOut = Clock::now();
    stats_ = {};
    stats_.layoutSeconds = Seconds(laidOut - start);
    stats_.drawn = draw;
    stats_.whole = draw && whole;
    if (!draw) {
        for (Canvas* canvas : canvases) canvas->MarkShown();
        drawnItems_.swap(items_);  // the screen shows them as they are
        itemCanvasBefore_.swap(itemCanvas_);
        return;
    }

    const std::vector<PixelRect> all = whole ? std::vector<PixelRect>{screen} : std::vector<PixelRect>{};
    const std::vector<PixelRect>& regions = whole ? all : *changed;
    std::vector<ScreenRect>& onScreen = regionsOnScreen_;
    onScreen.clear();
    for (const PixelRect& r : regions) onScreen.push_back(r.ToScreen());
    if (whole)
        renderer_.BeginFrame(clearColor);
    else
        renderer_.BeginPartialFrame(clearColor, onScreen);
    shown_.resize(items_.size());
    for (const PixelRect& region : regions) {
        stats_.pixelsDrawn += region.Area();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            shown_[i] = ScreenDamage::Hidden(items_, occluders_, i, region) ? 0 : 1;
            stats_.graphicsDrawn += shown_[i];
        }
        // Their pictures are prepared all at once, before the first region draws any (those
        // uploaded already make no work).
        if (prepare) {
            prepare = false;
            renderer_.PrepareTextures([&](IRenderer& collector) {
                if (camera != nullptr) camera->Render(collector);
                std::size_t at = 0;
                for (Canvas* canvas : canvases) {
                    // A partial frame's regions each hide their own: all that shows is collected.
                    canvas->Render(collector, whole ? shown_.data() + at : nullptr);
                    at += canvas->Items().size();
                }
            });
        }
        if (whole) {
            if (camera != nullptr) camera->Render(renderer_);
        } else {
            // Cleared just before its own pass: regions may overlap, and a graphic drawn twice
            // over the same pixels would blend twice.
            renderer_.ClearRegion(region.ToScreen(), clearColor);
            RegionRenderer clipped(renderer_, region);
            if (camera != nullptr) camera->Render(clipped);
        }
        std::size_t offset = 0;
        for (Canvas* canvas : canvases) {
            if (whole) {
                canvas->Render(renderer_, shown_.data() + offset);
            } else {
                RegionRenderer clipped(renderer_, region);
                canvas->Render(clipped, shown_.data() + offset);
            }
            offset += canvas->Items().size();
        }
    }
    if (!whole) renderer_.SetClipRect(std::nullopt);
    for (Canvas* canvas : canvases) canvas->MarkDrawn();
    if (!whole && checkPartialFrames_) CheckPartialFrame(canvases, camera);
    if (whole)
        renderer_.EndFrame();
    else
        renderer_.EndPartialFrame(onScreen);
    drawnItems_.swap(items_);
    itemCanvasBefore_.swap(itemCanvas_);
    redrawNeeded_ = false;
    drawnScene_ = scene;
    drawnClear_ = clearColor;
    drawnScreen_ = Canvas::ScreenSize();
    stats_.drawSeconds = Seconds(Clock::now() - laidOut);
}

}  // namespace Engine
