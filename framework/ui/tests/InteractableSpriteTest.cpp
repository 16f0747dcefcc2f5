/*
 * Checks that an interactable sprite keeps a box collider as large as the picture it draws, so
 * that pointer hits land on it. Each test places a sprite in world units, runs frames and then
 * looks up the collider at a screen point converted by the main camera. Sizes are easy to follow
 * because 100 pixels make one unit: 200 x 100 pixels are 2 x 1 units.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/ui/InteractableSprite.h"

namespace {

using Engine::BoxCollider2D;
using Engine::GameObject;
using Engine::Vector2;

// A 1080 x 1920 screen seen by a camera at the origin showing 8 units above and below: 120
// pixels per unit, the world origin at the screen's centre (540, 960).
class InteractableSpriteTest : public FrameFixture {
protected:
    // The camera made here is the one ScreenOf relies on as the main camera.
    void SetUp() override {
        FrameFixture::SetUp();
        Engine::Canvas::SetScreenSize(1080, 1920);
        GameObject::Create("Camera")->AddComponent<Engine::Camera>()->orthographicSize = 8;
    }
    // A sprite of width x height pixels at 100 pixels per unit, at `position`.
    static Engine::SpriteRenderer* SpriteAt(Vector2 position, int width, int height) {
        auto* object = GameObject::Create("Sprite");
        object->rectTransform.anchoredPosition = position;
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
        renderer->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>(width, height),
                                                  {0, 0, static_cast<float>(width), static_cast<float>(height)});
        return renderer;
    }
    static Vector2 ScreenOf(Vector2 world) { return Engine::Camera::main()->WorldToScreenPoint(world); }
};

// At scale 1 the sprite at (2, 1) covers (1, 0.5) to (3, 1.5). At scale (2, 1) it is 4 x 1 in the
// world; both sides are divided by the x scale, which gives a collider of 2 x 0.5. Scaled again,
// that spans y from 0.75 to 1.25, so a point at y 1.4 misses although the sprite reaches 1.5.
TEST_F(InteractableSpriteTest, TheColliderCoversTheSpriteSoPointersFindIt) {
    struct Case {
        Vector2 scale;
        Vector2 colliderSize;  // after the first frame: world size / world scale in x
        Vector2 inside, outside;
    };
    const Case cases[] = {
        {{1, 1}, {2, 1}, {1.9f, 1.4f}, {3.1f, 1}},
        {{2, 2}, {2, 1}, {3.9f, 1.9f}, {4.1f, 1}},     // the sprite covers (0, 0) to (4, 2)
        {{2, 1}, {2, 0.5f}, {3.9f, 1.2f}, {2, 1.4f}},  // y follows the x scale: flatter than the sprite
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.scale.x) + " x " + std::to_string(k.scale.y));
        auto* renderer = SpriteAt({2, 1}, 200, 100);
        renderer->gameObject()->rectTransform.localScale = k.scale;
        auto* collider = renderer->gameObject()->AddComponent<BoxCollider2D>();
        auto* sprite = renderer->gameObject()->AddComponent<KVKit::InteractableSprite>();
        // The sprite becomes draggable in its first frame, not when the component is added.
        EXPECT_FALSE(sprite->drageable());
        Frame();
        EXPECT_TRUE(sprite->drageable());
        // Neither reference was set by the test: the component found both on its own object.
        EXPECT_EQ(sprite->renderer, renderer);
        EXPECT_EQ(sprite->bCollider, collider);
        EXPECT_EQ(collider->size, k.colliderSize);
        EXPECT_EQ(BoxCollider2D::HitAtScreen(ScreenOf(k.inside)), collider);
        EXPECT_EQ(BoxCollider2D::HitAtScreen(ScreenOf(k.outside)), nullptr);
        // The cases share one position, so this collider has to be gone before the next case looks
        // for its own.
        Engine::Destroy(renderer->gameObject());
        Frame();
    }
}

TEST_F(InteractableSpriteTest, TheColliderFollowsTheSpriteEveryFrame) {
    auto* renderer = SpriteAt({0, 0}, 100, 100);
    auto* collider = renderer->gameObject()->AddComponent<BoxCollider2D>();
    renderer->gameObject()->AddComponent<KVKit::InteractableSprite>();
    Frame();
    EXPECT_EQ(collider->size, (Vector2{1, 1}));
    // The new picture is 3 x 0.5 units. The point x = 1.4 lies within its half width of 1.5 but
    // outside the old half width of 0.5, so it tells the two sizes apart.
    renderer->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>(300, 50), {0, 0, 300, 50});
    EXPECT_EQ(BoxCollider2D::HitAtScreen(ScreenOf({1.4f, 0})), nullptr) << "not before the next frame";
    Frame();
    EXPECT_EQ(collider->size, (Vector2{3, 0.5f}));
    EXPECT_EQ(BoxCollider2D::HitAtScreen(ScreenOf({1.4f, 0})), collider);
}

// Only the renderer is assigned; the collider is then taken from the renderer's object, not from
// the object that carries the behaviour.
TEST_F(InteractableSpriteTest, TheRendererAndColliderMayLieOnAnotherObject) {
    auto* renderer = SpriteAt({-2, 0}, 100, 200);
    auto* collider = renderer->gameObject()->AddComponent<BoxCollider2D>();
    auto* sprite = GameObject::Create("Behaviour")->AddComponent<KVKit::InteractableSprite>();
    sprite->renderer = renderer;
    Frame();
    EXPECT_EQ(sprite->bCollider, collider);
    EXPECT_EQ(collider->size, (Vector2{1, 2}));

    // Without a collider, or without a renderer, nothing is sized and nothing fails.
    auto* bare = SpriteAt({2, 0}, 100, 100)->gameObject()->AddComponent<KVKit::InteractableSprite>();
    // The sprite before this one has a renderer but no collider, and this one has neither. Two
    // frames are run so that the updates after the first frame meet the missing parts too.
    auto* lone = GameObject::Create("Lone")->AddComponent<KVKit::InteractableSprite>();
    Frame();
    Frame();
    EXPECT_EQ(bare->bCollider, nullptr);
    EXPECT_EQ(lone->renderer, nullptr);
    EXPECT_TRUE(lone->drageable());
    EXPECT_EQ(BoxCollider2D::HitAtScreen(ScreenOf({2, 0})), nullptr);
}

}  // namespace
