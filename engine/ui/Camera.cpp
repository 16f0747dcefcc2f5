/*
 * Maps between world units, with y up, and window pixels, with y down, and draws the visible
 * sprites through that mapping. Live cameras sit in a shared list in order of creation, and main
 * picks the first usable one. Position and scale come from walking up an object's parents.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteRenderer.h"

namespace Engine {

namespace {
std::vector<Camera*>& All() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { All().push_back(this); }
Camera::~Camera() { std::erase(All(), this); }

Camera* Camera::main() {
    for (Camera* c : All())
        if (c->IsActiveAndEnabled() && !c->IsDestroyRequested()) return c;
    return nullptr;
}

// Each parent scales the point, then shifts it: a child at 1 under a parent at 10 with scale 2
// ends at 12. Rotation plays no part.
Vector2 Camera::WorldPositionOf(const GameObject& object) {
    Vector2 p = object.rectTransform.anchoredPosition;
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent())
        p = o->rectTransform.anchoredPosition + Vector2::Scale(o->rectTransform.localScale, p);
    return p;
}

Vector2 Camera::WorldScaleOf(const GameObject& object) {
    Vector2 s = object.rectTransform.localScale;
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent())
        s = Vector2::Scale(o->rectTransform.localScale, s);
    return s;
}

Vector2 Camera::Position() const { return gameObject() != nullptr ? WorldPositionOf(*gameObject()) : Vector2::zero(); }

float Camera::PixelsPerUnit() const {
    // orthographicSize is half the visible height: 600 pixels at size 5 give 60 pixels per unit.
    // The fallback of 1 avoids a division by zero.
    return orthographicSize > 0 ? Canvas::ScreenSize().y / (2 * orthographicSize) : 1.0f;
}

Vector2 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Vector2 size = Canvas::ScreenSize();
    const float ppu = PixelsPerUnit();
    const Vector2 c = Position();
    // The screen's centre shows the camera's position; in that example the top edge, y 0, lies 5
    // units above it.
    return {c.x + (screen.x - size.x / 2) / ppu, c.y + (size.y / 2 - screen.y) / ppu};
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const {
    const Vector2 size = Canvas::ScreenSize();
    const float ppu = PixelsPerUnit();
    const Vector2 c = Position();
    return {size.x / 2 + (world.x - c.x) * ppu, size.y / 2 - (world.y - c.y) * ppu};
}

void Camera::Render(IRenderer& renderer) const {
    for (const SpriteRenderer* r : SpriteRenderer::Visible()) {
        const Rect b = r->WorldBounds();
        // The rectangle's top is its largest world y, which becomes the smallest screen y.
        const Vector2 topLeft = WorldToScreenPoint({b.x, b.yMax()});
        const float ppu = PixelsPerUnit();
        const Rect whole{0, 0, r->sprite->rect().width, r->sprite->rect().height};
        renderer.DrawTexture(*r->sprite->GetTexture(), r->sprite->SourceRect(whole),
                             {topLeft.x, topLeft.y, b.width * ppu, b.height * ppu}, r->color);
    }
}

// Mixes in what Render draws from, in drawing order. Anything new that affects the picture must be
// added here, or the key will not change with it.
std::uint64_t Camera::SceneKey() const {
    VisualKey key;
    key.Add(this).Add(orthographicSize).Add(Position()).Add(Canvas::ScreenSize());
    for (const SpriteRenderer* r : SpriteRenderer::Visible())
        key.Add(r).Add(r->sprite.get()).Add(r->sprite->GetTexture()->Version()).Add(r->color).Add(r->WorldBounds());
    return key.Value();
}

}  // namespace Engine
