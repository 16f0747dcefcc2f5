/*
 * Checks how particles move, shrink, fade and disappear. The first test calls the emitter's static
 * formulas with plain numbers; the others emit bursts from an object on the fixture's canvas,
 * where each particle is a child object with an image, and run frames to age them. A particle
 * stops counting before its object is gone, so checks on the child count come a frame later.
 */
#include "engine/ui/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/tests/UiFixture.h"

namespace {

using Engine::ParticleEmitter;
using Engine::Vector2;

TEST(ParticleEmitterRules, AParticleFliesOffPulledByGravityShrinkingAndFading) {
    struct Case {
        float age, life;
        Vector2 velocity, gravity, position;
        float size, alpha;
    };
    // Halfway, the position is 100 x 0.5 = 50 across and -200 x 0.5 x 0.5 / 2 = -25 down, and the
    // size is midway between 40 and 10. With a life of zero the size and alpha take their end
    // values, while the position still follows the age: 10 x 0.3 = 3.
    const Case cases[] = {
        {0.0f, 1.0f, {100, 0}, {0, -200}, {0, 0}, 40.0f, 1.0f},     // at the start: the origin, full size
        {0.5f, 1.0f, {100, 0}, {0, -200}, {50, -25}, 25.0f, 0.5f},  // halfway
        {1.0f, 1.0f, {0, 300}, {0, -600}, {0, 0}, 10.0f, 0.0f},     // thrown up, back down at its end
        {2.0f, 1.0f, {0, 0}, {0, 0}, {0, 0}, 10.0f, 0.0f},          // past its life: the end values
        {0.3f, 0.0f, {10, 10}, {0, 0}, {3, 3}, 10.0f, 0.0f},        // no life: gone at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << " of " << c.life);
        const Vector2 at = ParticleEmitter::PositionAt(c.velocity, c.gravity, c.age);
        EXPECT_NEAR(at.x, c.position.x, 1e-3);
        EXPECT_NEAR(at.y, c.position.y, 1e-3);
        EXPECT_FLOAT_EQ(ParticleEmitter::SizeAt(40, 10, c.age, c.life), c.size);
        EXPECT_FLOAT_EQ(ParticleEmitter::AlphaAt(c.age, c.life), c.alpha);
    }
}

class ParticleEmitterTest : public UiTest::UiFixture {
protected:
    // Equal speed limits and no gravity make the distance travelled depend on age alone, whatever
    // direction a particle gets.
    ParticleEmitter& MakeEmitter() {
        auto* object = Box("Stars", root, 200, 400, 10, 10);
        auto* emitter = object->AddComponent<ParticleEmitter>();
        emitter->lifetime = 0.5f;
        emitter->gravity = {0, 0};
        emitter->minSpeed = emitter->maxSpeed = 120.0f;
        return *emitter;
    }
};

TEST_F(ParticleEmitterTest, ABurstSpreadsWithinItsConeFadesAndIsGoneAtTheEndOfItsLife) {
    auto& emitter = MakeEmitter();
    emitter.direction = 90.0f;
    emitter.spread = 90.0f;  // up, 45 degrees either way
    emitter.Emit(12);
    EXPECT_EQ(emitter.ParticleCount(), 12);
    EXPECT_EQ(emitter.gameObject()->childCount(), 12);
    // Fifteen frames are half of the 0.5 second life, hence the distance of 30 and the alpha of
    // 0.5 below.
    for (int i = 0; i < 15; ++i) Frame();  // a quarter of a second
    for (int i = 0; i < emitter.gameObject()->childCount(); ++i) {
        const auto* particle = emitter.gameObject()->GetChild(i);
        const Vector2 at = particle->rectTransform.anchoredPosition;
        EXPECT_NEAR(std::hypot(at.x, at.y), 30.0f, 0.5f) << i;  // 120 units a second
        // Within 45 degrees of straight up, the height is at least the sideways distance.
        EXPECT_GE(at.y, std::abs(at.x) - 0.01f) << "outside the cone: " << at.x << "," << at.y;
        const auto* image = particle->GetComponent<Engine::Image>();
        ASSERT_TRUE(image);
        EXPECT_NEAR(image->color.a, 0.5f, 0.01f);
        EXPECT_FALSE(image->raycastTarget) << "a particle must not take the touches meant for the buttons";
    }
    // With these, 35 frames have passed, more than the 30 of a full life.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(emitter.IsEmitting());
    Frame();  // destruction completes at the end of a frame
    EXPECT_EQ(emitter.gameObject()->childCount(), 0);
}

TEST_F(ParticleEmitterTest, TheSameSeedRepeatsABurstAndAClearOrTheEmittersEndTakesItsParticles) {
    auto& first = MakeEmitter();
    auto& second = MakeEmitter();
    // Set before the first Emit, so both bursts draw from the same start.
    first.seed = second.seed = 7;
    first.Emit(5);
    second.Emit(5);
    Frame();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first.gameObject()->GetChild(i)->rectTransform.anchoredPosition,
                  second.gameObject()->GetChild(i)->rectTransform.anchoredPosition);
    // Zero and negative counts add nothing and leave the running burst alone.
    first.Emit(0);
    first.Emit(-3);
    EXPECT_EQ(first.ParticleCount(), 5);
    first.Clear();
    EXPECT_EQ(first.ParticleCount(), 0);
    Frame();
    EXPECT_EQ(first.gameObject()->childCount(), 0);

    // Particles destroyed with their emitter's object leave nothing behind to update.
    Engine::Destroy(second.gameObject());
    // The first frame completes the destruction, the second runs with the emitter gone.
    Frame();
    Frame();
}

}  // namespace
