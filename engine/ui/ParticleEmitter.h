#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class GameObject;
class Image;

// A small burst of UI particles: Emit makes images under the emitter's object, each flying off
// the emitter's middle in a random direction of the cone, pulled by gravity, shrinking
// from startSize to endSize and fading out over its lifetime, then destroyed. Time is the
// scaled frame time. The random directions come from `seed`, so a burst is repeatable.
class ParticleEmitter : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;  // null: plain squares
    Color color = Color::white();
    float lifetime = 0.8f;    // seconds
    float minSpeed = 300.0f;  // canvas units per second
    float maxSpeed = 600.0f;
    float direction = 90.0f;         // degrees, 0 = right, 90 = up
    float spread = 360.0f;           // the cone's full angle in degrees
    Vector2 gravity{0.0f, -900.0f};  // units per second squared
    float startSize = 48.0f;
    float endSize = 12.0f;
    std::uint32_t seed = 1;

    // Adds `count` particles at the emitter's middle; a count below 1 adds none.
    void Emit(int count);
    // Destroys every live particle at once.
    void Clear();
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    bool IsEmitting() const { return !particles_.empty(); }

    // Where a particle is after `age` seconds when it left the origin at `velocity`.
    static Vector2 PositionAt(Vector2 velocity, Vector2 gravity, float age);
    // Its size and opacity at `age` of `life`: both fall linearly, the size to endSize, the
    // opacity to 0.
    static float SizeAt(float startSize, float endSize, float age, float life);
    static float AlphaAt(float age, float life);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Particle {
        Ref<GameObject> object;
        Ref<Image> image;
        Vector2 velocity;
        float age = 0.0f;
    };
    void Show(Particle& particle) const;

    std::vector<Particle> particles_;
    std::minstd_rand random_;
    bool seeded_ = false;
};

}  // namespace Engine
