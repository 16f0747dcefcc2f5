/*
 * Runs bursts of image particles from a list that Emit fills and Update ages. Position, size and
 * opacity are worked out afresh from each particle's launch velocity and age rather than
 * accumulated, so the frame rate does not bend the path. Show writes them to the particle's
 * transform and image, at birth and on each later update. Frames are requested while particles
 * remain, which keeps the animation going.
 */
#include "engine/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace Engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Live particles move every frame until the last has faded.
void RequestFrame() {
    if (Runtime* runtime = Runtime::Current()) runtime->RequestFrame();
}
}  // namespace

Vector2 ParticleEmitter::PositionAt(Vector2 velocity, Vector2 gravity, float age) {
    return velocity * age + gravity * (0.5f * age * age);
}

float ParticleEmitter::SizeAt(float startSize, float endSize, float age, float life) {
    // A life of 0 or less counts as already over, which also avoids the division. Halfway through,
    // 48 to 12 gives 30.
    const float f = life > 0.0f ? std::clamp(age / life, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * f;
}

float ParticleEmitter::AlphaAt(float age, float life) {
    return life > 0.0f ? 1.0f - std::clamp(age / life, 0.0f, 1.0f) : 0.0f;
}

void ParticleEmitter::Emit(int count) {
    // Seeded on the first call only: later bursts continue the random sequence, and changing seed
    // after that has no effect.
    if (!seeded_) {
        random_.seed(seed);
        seeded_ = true;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        auto* object = GameObject::Create("Particle", gameObject());
        object->rectTransform.anchorMin = object->rectTransform.anchorMax = {0.5f, 0.5f};
        auto* image = object->AddComponent<Image>();
        image->sprite = sprite;
        image->raycastTarget = false;
        // Centred on direction: 90 with a spread of 60 gives 60 to 120 degrees. The angle is drawn
        // before the speed; swapping them changes the burst a seed produces.
        const float angle = (direction + (unit(random_) - 0.5f) * spread) * kDegrees;
        const float speed = minSpeed + (maxSpeed - minSpeed) * unit(random_);
        Particle particle{Ref<GameObject>(object), Ref<Image>(image), Vector2{std::cos(angle), std::sin(angle)} * speed,
                          0.0f};
        Show(particle);
        particles_.push_back(std::move(particle));
    }
    if (!particles_.empty()) RequestFrame();
}

void ParticleEmitter::Show(Particle& particle) const {
    if (!particle.object || !particle.image) return;
    const float size = SizeAt(startSize, endSize, particle.age, lifetime);
    particle.object->rectTransform.sizeDelta = {size, size};
    particle.object->rectTransform.anchoredPosition = PositionAt(particle.velocity, gravity, particle.age);
    Color tint = color;
    tint.a *= AlphaAt(particle.age, lifetime);
    particle.image->color = tint;
}

void ParticleEmitter::Update() {
    if (particles_.empty()) return;
    const float delta = std::max(0.0f, Time::deltaTime);
    for (auto& particle : particles_) {
        particle.age += delta;
        if (particle.age >= lifetime) {
            if (particle.object) Destroy(particle.object.Get());
            // The empty reference marks the entry for removal after the loop, since erasing here
            // would upset the iteration.
            particle.object.Reset();
            continue;
        }
        Show(particle);
    }
    std::erase_if(particles_, [](const Particle& p) { return !p.object; });
    // With time stopped nothing moves, so no further frame is requested.
    if (!particles_.empty() && Time::timeScale > 0.0f) RequestFrame();
}

void ParticleEmitter::Clear() {
    for (auto& particle : particles_)
        if (particle.object) Destroy(particle.object.Get());
    particles_.clear();
}

void ParticleEmitter::OnDestroy() { particles_.clear(); }

}  // namespace Engine
