#include "puzzle/hud/NonogramBackground.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "nonogram/signals/NonogramFinishedSignal.h"
#include "nonogram/signals/ToolChangedSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void NonogramBackground::Awake() {
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        finished_ = dispatcher->AddScopedListener<NonogramFinishedSignal>(
            [this](const NonogramFinishedSignal*) { UnsetToolSprite(); });
        toolChanged_ = dispatcher->AddScopedListener<ToolChangedSignal>(
            [this](const ToolChangedSignal* signal) { SetToolSprite(signal->SelectedTool); });
    }
    // A picture set before Awake is kept; the default fills in only when there is none.
    if (!picture_) SetBackgroundSprite(defaultImage);
}

void NonogramBackground::OnDestroy() {
    finished_.Unsubscribe();
    toolChanged_.Unsubscribe();
}

void NonogramBackground::SetToolSprite(NonogramToolButtons tool) {
    switch (tool) {
        case NonogramToolButtons::Cross:
            SetBackgroundSprite(crossToolImage);
            InvertedScrolling = true;
            break;
        case NonogramToolButtons::Pencil:
            SetBackgroundSprite(pencilToolImage);
            InvertedScrolling = false;
            break;
    }
}

void NonogramBackground::UnsetToolSprite() {
    SetBackgroundSprite(defaultImage);
    InvertedScrolling = false;
}

void NonogramBackground::SetBackgroundSprite(std::shared_ptr<Engine::Texture> texture) {
    picture_ = std::move(texture);
    if (image) image->texture = picture_;
}

namespace {

// Seconds of game time until a drift of `rate` texels a second, now at `texel`, shows the next
// whole texel; infinite when it does not move.
double UntilNextTexel(double texel, double rate) {
    if (rate > 0.0) return (std::floor(texel) + 1.0 - texel) / rate;
    if (rate < 0.0) return (texel - std::floor(texel)) / -rate;
    return std::numeric_limits<double>::infinity();
}

// Asked for a little after the step is due, so that the frame lands past it.
constexpr double kStepMargin = 0.001;

}  // namespace

Engine::Vector2 NonogramBackground::StepsPerTile() const {
    Engine::Vector2 steps{static_cast<float>(picture_->Width()), static_cast<float>(picture_->Height())};
    const auto* canvas = Engine::Canvas::Of(*gameObject());
    if (canvas == nullptr || !image->tileSize) return steps;
    // The screen pixels a tile spans: fewer than its texels when the canvas draws it smaller.
    const float pixelsX = std::round(image->tileSize->x * canvas->ScaleFactor());
    const float pixelsY = std::round(image->tileSize->y * canvas->ScaleFactor());
    return {std::clamp(pixelsX, 1.0f, steps.x), std::clamp(pixelsY, 1.0f, steps.y)};
}

void NonogramBackground::LateUpdate() {
    if (!image || !picture_) return;
    // Under a full-screen screen nothing of it shows: it rests, and drifts on from where it was
    // once it shows again.
    if (const auto* canvas = Engine::Canvas::Of(*gameObject()); canvas != nullptr && canvas->IsCovered()) return;
    const float direction = InvertedScrolling ? -1.0f : 1.0f;
    offset_.x = std::fmod(offset_.x + uvAnimationRate.x * direction * Engine::Time::deltaTime, 1.0f);
    offset_.y = std::fmod(offset_.y + uvAnimationRate.y * direction * Engine::Time::deltaTime, 1.0f);
    // Moved in whole steps: a texel, or a screen pixel where a tile is drawn smaller than its
    // texture; the screen is drawn again only when the picture visibly moved.
    const Engine::Vector2 steps = StepsPerTile();
    image->uvRect.x = std::floor(offset_.x * steps.x) / steps.x;
    image->uvRect.y = std::floor(offset_.y * steps.y) / steps.y;

    // The loop may sleep until the next step.
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (runtime == nullptr || Engine::Time::timeScale <= 0.0f) return;
    const double next = std::min(UntilNextTexel(static_cast<double>(offset_.x) * steps.x,
                                                static_cast<double>(uvAnimationRate.x) * direction * steps.x),
                                 UntilNextTexel(static_cast<double>(offset_.y) * steps.y,
                                                static_cast<double>(uvAnimationRate.y) * direction * steps.y));
    if (std::isfinite(next))
        runtime->RequestFrameAt(Engine::Time::realtimeSinceStartup + next / Engine::Time::timeScale + kStepMargin);
}

std::shared_ptr<Engine::Texture> NonogramBackground::Pattern(Engine::Color base, Engine::Color tint) {
    constexpr int size = 96;
    auto texture = std::make_shared<Engine::Texture>(size, size, base);
    // Two dots per tile on a diagonal grid, with soft edges.
    const Engine::Vector2 centres[] = {{24, 24}, {72, 72}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float coverage = 0;
            for (const auto& c : centres) {
                // The 0.5 measures from the pixel's centre. Coverage is full up to 6 pixels from a
                // dot's centre and zero from 7 on; at 6.4 it is 0.6, which mixes base and tint.
                const float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
                coverage = std::max(coverage, std::clamp(7.0f - d, 0.0f, 1.0f));
            }
            if (coverage <= 0) continue;
            texture->SetPixel(x, y,
                              {base.r + (tint.r - base.r) * coverage, base.g + (tint.g - base.g) * coverage,
                               base.b + (tint.b - base.b) * coverage, 1.0f});
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace Quintara::Nonogram
