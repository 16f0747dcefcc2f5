#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// A sprite in the world (outside any canvas), drawn by the camera under the canvases. Its
// object's anchored position is its place in world units (added up through its parents, scaled
// by theirs), and the sprite is centred on it. Higher sorting orders draw later, on top; equal
// ones in the order the renderers were made.
class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The world rectangle it covers (empty without a sprite).
    Rect WorldBounds() const;

    // Enabled renderers active in the hierarchy with a sprite, in drawing order.
    static std::vector<SpriteRenderer*> Visible();
};

}  // namespace Engine
