#include <gtest/gtest.h>

#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/tests/UiFixture.h"

namespace {

using Engine::BoxCollider2D;
using Engine::Vector2;

// A 1080 x 1920 screen seen by a camera at the origin showing 8 units above and below: 120
// pixels per unit, the world origin at the screen's centre (540, 960).
class BoxCollider2DTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        renderer.SetSize(1080, 1920);
        Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>()->orthographicSize = 8;
    }
    BoxCollider2D* Box(const char* name, Vector2 position, Vector2 size, int sortingOrder = 0, bool drawn = true) {
        auto* o = Engine::GameObject::Create(name);
        o->rectTransform.anchoredPosition = position;
        if (drawn) {
            auto* r = o->AddComponent<Engine::SpriteRenderer>();
            r->sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>(100, 100), {0, 0, 100, 100});
            r->sortingOrder = sortingOrder;
        }
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = size;
        return c;
    }
};

TEST_F(BoxCollider2DTest, TheAreaFollowsItsObjectsPlaceScaleAndOffset) {
    auto* parent = Engine::GameObject::Create("Parent");
    parent->rectTransform.anchoredPosition = {1, 1};
    parent->rectTransform.localScale = {2, -3};
    auto* c = Box("Box", {1, 0}, {2, 1});
    c->gameObject()->SetParent(parent);
    c->offset = {0.5f, 0};
    Frame();
    // Centre: parent (1, 1) + scale (2, -3) * (child (1, 0) + offset (0.5, 0)) = (4, 1); size (4, 3).
    EXPECT_EQ(c->WorldBounds(), (Engine::Rect{2, -0.5f, 4, 3}));
    struct Case {
        Vector2 point;
        bool inside;
    };
    for (const Case& k : {Case{{4, 1}, true}, Case{{2, -0.5f}, true}, Case{{6, 1}, false}, Case{{4, 2.5f}, false},
                          Case{{1.9f, 1}, false}})
        EXPECT_EQ(c->OverlapPoint(k.point), k.inside) << k.point.x << ", " << k.point.y;
}

TEST_F(BoxCollider2DTest, APointerFindsTheAreaDrawnOnTop) {
    auto* low = Box("Low", {0, 0}, {2, 2}, 1);
    auto* high = Box("High", {0.5f, 0}, {2, 2}, 5);
    auto* bare = Box("Bare", {-3, 0}, {2, 2}, 0, false);
    auto* later = Box("LaterSameOrder", {-3, 0}, {1, 1}, 0, false);
    Frame();
    struct Case {
        Vector2 screen;  // pixels, y down
        BoxCollider2D* hit;
    };
    const Case cases[] = {
        {{540 + 60, 960}, high},        // (0.5, 0): both sprites; the one drawn later wins
        {{540 - 90, 960}, low},         // (-0.75, 0): only the lower sprite
        {{540 - 360, 960}, later},      // (-3, 0): two bare areas; the later one
        {{540 - 460, 960}, bare},       // (-3.83, 0): outside the smaller bare area
        {{540, 960 - 300}, nullptr},    // (0, 2.5): nothing there
        {{540 + 150, 960 + 60}, high},  // (1.25, -0.5): y down on the screen is down in the world
    };
    for (const Case& k : cases)
        EXPECT_EQ(BoxCollider2D::HitAtScreen(k.screen), k.hit) << k.screen.x << ", " << k.screen.y;

    // A disabled area, or one whose object is inactive, takes no pointer.
    high->SetEnabled(false);
    EXPECT_EQ(BoxCollider2D::HitAtScreen({540 + 60, 960}), low);
    low->gameObject()->SetActive(false);
    EXPECT_EQ(BoxCollider2D::HitAtScreen({540 + 60, 960}), nullptr);
}

TEST_F(BoxCollider2DTest, WithoutACameraNothingIsHitOnTheScreen) {
    Box("Box", {0, 0}, {20, 20});
    Engine::Camera::main()->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(BoxCollider2D::HitAtScreen({540, 960}), nullptr);
    EXPECT_NE(BoxCollider2D::HitAt({0, 0}), nullptr);
}

}  // namespace
