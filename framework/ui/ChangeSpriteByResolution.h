#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace KVKit {

// A picture made for one screen: the screen height it was drawn for and the narrowest screen
// proportions (width / height) it still covers.
struct ImageByResolution {
    std::int32_t resolution = 0;
    std::shared_ptr<Engine::Sprite> image;
    float aspectRatio = 0.0f;
    float scaleFactor = 1.0f;  // kept with the record; not read
};

// Shows, on the sprite renderer of its own object, the picture of `images` made for the screen,
// and scales it to twice the height the scene camera shows. Acts once, when it starts.
class ChangeSpriteByResolution : public Engine::Behaviour {
public:
    std::vector<ImageByResolution> images;
    Engine::Ref<Engine::Camera> sceneCamera;  // scene-supplied
    float epsilon = 1.2e-7f;

    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    float lastAspectRatio = 0.0f;
    std::int32_t lastResolution = 0;  // kept; not read

    // Picks, among the entries whose proportions are not narrower than the screen's, the first
    // one nearest to the screen's height (less than 2000 pixels away); with none the sprite stays.
    // Then scales the object to (s, s) with s = 2 * (2 * orthographic size) / the sprite's height
    // in world units.
    void AdjustByAspectRatio();
    // a - b < epsilon: the entry's proportions b are at least the screen's a.
    bool CloseEnough(float a, float b) const { return a - b < epsilon; }

protected:
    void Start() override { AdjustByAspectRatio(); }
};

}  // namespace KVKit
