#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"

namespace Engine {

class GameObject;

// An orthographic camera: it shows orthographicSize world units above and below its object's
// world position, the width following the screen's proportions. World y goes up; screen
// positions are window pixels with y down.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5.0f;

    // The first enabled camera active in the hierarchy, or null.
    static Camera* main();

    Vector2 Position() const;
    Vector2 ScreenToWorldPoint(Vector2 screenPosition) const;
    Vector2 WorldToScreenPoint(Vector2 worldPosition) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    // Draws the visible sprite renderers.
    void Render(IRenderer& renderer) const;
    // Changes whenever what Render would draw changes.
    std::uint64_t SceneKey() const;

    // World placement of any object: anchored positions added up through the parents.
    static Vector2 WorldPositionOf(const GameObject& object);
    static Vector2 WorldScaleOf(const GameObject& object);
};

}  // namespace Engine
