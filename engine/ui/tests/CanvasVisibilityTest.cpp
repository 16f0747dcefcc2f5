#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasVisibility.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/RectMask.h"

namespace {

using Engine::TextAnchor;
using Engine::Vector2;

// Whether an element is drawn: inside the canvas (1080 x 1920), and inside the mask above it.
TEST(CanvasVisibility, AnElementOutsideItsCanvasOrItsMaskIsOutside) {
    Engine::Runtime runtime;
    Engine::Canvas::SetScreenSize(540, 960);
    auto* root = Engine::GameObject::Create("Canvas");
    root->AddComponent<Engine::Canvas>();
    // A viewport over the canvas's lower half, as a scroll view's.
    auto* viewport = Engine::GameObject::Create("Viewport", root);
    Engine::RectAnchors::Pin(viewport->rectTransform, TextAnchor::LowerLeft, {1080, 960}, {0, 0});
    viewport->AddComponent<Engine::RectMask>();
    struct Case {
        const char* what;
        bool masked;
        Vector2 position;  // of a 100 x 100 element's lower left corner
        bool outside;
    };
    const std::vector<Case> cases = {
        {"inside the canvas", false, {100, 1500}, false},
        {"overlapping the canvas's right edge", false, {1030, 100}, false},
        {"past the right edge", false, {1080, 100}, true},
        {"below the canvas", false, {100, -150}, true},
        {"inside the mask", true, {100, 100}, false},
        {"above the mask, inside the canvas", true, {100, 1200}, true},
        {"touching the mask's top edge from above", true, {100, 960}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* element = Engine::GameObject::Create("Element", c.masked ? viewport : root);
        // Placed from the canvas's lower left in both parents (the viewport starts there).
        Engine::RectAnchors::Pin(element->rectTransform, TextAnchor::LowerLeft, {100, 100}, c.position);
        EXPECT_EQ(Engine::IsOutsideCanvas(*element), c.outside);
        Engine::Destroy(element);
    }
    EXPECT_TRUE(Engine::IsOutsideCanvas(*Engine::GameObject::Create("NoCanvas")));
}

}  // namespace
