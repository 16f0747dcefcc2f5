/*
 * Checks that redrawing only the changed parts of the screen gives the same picture as redrawing
 * all of it. The first tests hand ScreenDamage two lists of graphics, one per frame, and compare
 * the regions it returns with the expected pixels. The fixture then builds a real screen on the
 * software renderer; its tests change something, step the runtime and read the frame's statistics
 * or pixels. Where pictures are compared, SetRedrawNeeded and one more step produce the whole
 * frame, so the partial frame's statistics and pixels have to be taken before that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScreenDamage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using Engine::Color;
using Engine::DamageItem;
using Engine::PixelRect;
using Engine::ScreenDamage;

// ---- the damage of two lists of graphics ----

struct DamageCase {
    const char* name;
    // Both lists run from the bottom graphic to the top one, so a later item can hide an earlier
    // one.
    std::vector<DamageItem> before, after;
    bool whole;                       // the graphics changed their order
    // Not looked at when `whole` is set, because Compute then returns no list at all.
    std::vector<PixelRect> expected;  // the regions, in any order
};

int a, b, c, d;  // graphics, by address

TEST(ScreenDamageTest, RegionsAreWhatChangedLessWhatUnchangedOpaqueGraphicsAboveKeepCovered) {
    const PixelRect screen{0, 0, 100, 100};
    const PixelRect cardRect{10, 10, 90, 90};
    // The values are the graphic's identity, a state number compared between the frames, its
    // bounds and the part of them it covers opaquely. The cell's empty last rectangle means that
    // it hides nothing.
    const DamageItem back{&a, 1, screen, screen};
    const DamageItem card{&b, 2, cardRect, cardRect};
    const DamageItem cell{&c, 3, {20, 20, 30, 30}, {}};
    // Works on a copy, so the shared items stay as they are. Empty bounds keep the old ones, and
    // the opaque part is never altered: with(card, 8) is a changed card that is still opaque.
    const auto with = [](DamageItem item, std::uint64_t state, PixelRect bounds = {}) {
        item.state = state;
        if (!bounds.Empty()) item.bounds = bounds;
        return item;
    };
    // In the backdrop case the screen's 10,000 pixels less the card's 6,400 leave 3,600, cut into
    // four strips. The card holds back damage only if it is unchanged itself and was already
    // opaque in the earlier list; in the last case it became opaque just now, so the whole screen
    // is expected.
    const std::vector<DamageCase> cases = {
        {"nothing changed", {back, card, cell}, {back, card, cell}, false, {}},
        {"a cell changes: its place", {back, card, cell}, {back, card, with(cell, 9)}, false, {{20, 20, 30, 30}}},
        {"a cell moves: old and new place",
         {back, card, cell},
         {back, card, with(cell, 3, {40, 20, 50, 30})},
         false,
         {{20, 20, 30, 30}, {40, 20, 50, 30}}},
        {"the backdrop changes under the card: the frame around it",
         {back, card, cell},
         {with(back, 7), card, cell},
         false,
         {{0, 0, 100, 10}, {0, 90, 100, 100}, {0, 10, 10, 90}, {90, 10, 100, 90}}},
        {"the backdrop and the card change: all of it", {back, card}, {with(back, 7), with(card, 8)}, false, {screen}},
        {"a graphic under the card goes: nothing shows",
         {back, {&d, 4, {30, 30, 40, 40}, {}}, card},
         {back, card},
         false,
         {}},
        {"a graphic appears over the card",
         {back, card},
         {back, card, {&d, 4, {30, 30, 40, 40}, {}}},
         false,
         {{30, 30, 40, 40}}},
        {"two graphics swap places: all", {back, card, cell}, {back, cell, card}, true, {}},
        // What a graphic is known to cover grows as its picture is first uploaded.
        {"the card is learnt to be opaque: nothing to draw",
         {back, {&b, 2, cardRect, {}}, cell},
         {back, card, cell},
         false,
         {}},
        {"a change under it that frame is drawn whole",
         {back, {&b, 2, cardRect, {}}},
         {with(back, 7), card},
         false,
         {screen}},
    };
    for (const auto& t : cases) {
        ScreenDamage damage;
        // A null result means that everything must be drawn, while an empty list means that
        // nothing must be; the two are not interchangeable.
        const auto* regions = damage.Compute(t.before, t.after, screen);
        if (t.whole) {
            EXPECT_EQ(regions, nullptr) << t.name;
            continue;
        }
        ASSERT_NE(regions, nullptr) << t.name;
        // Compared as the pixels they cover: how a region is cut is the damage's own business.
        std::vector<std::uint8_t> got(100 * 100, 0), want(100 * 100, 0);
        // The far edges x1 and y1 are exclusive, so {20, 20, 30, 30} marks 100 pixels. Overlapping
        // regions mark a pixel twice without changing the result.
        for (const auto& r : *regions)
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) got[y * 100 + x] = 1;
        for (const auto& r : t.expected)
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) want[y * 100 + x] = 1;
        EXPECT_EQ(got, want) << t.name;
    }
}

TEST(ScreenDamageTest, ManyChangesMergeIntoAFewRegionsCoveringThemAll) {
    std::vector<DamageItem> before, after;
    // Sized once up front, so the element addresses that serve as identities are the same in both
    // lists.
    std::vector<int> ids(200);
    for (int i = 0; i < 200; ++i) {
        // Lays out 20 columns and 10 rows at a pitch of 10 pixels, with gaps of 2 between the
        // boxes: i = 23 gives {30, 10, 38, 18}.
        const PixelRect r{(i % 20) * 10, (i / 20) * 10, (i % 20) * 10 + 8, (i / 20) * 10 + 8};
        before.push_back({&ids[i], 1, r, {}});
        // Every third graphic gets a new state, which makes 67 separate changes out of 200.
        after.push_back({&ids[i], i % 3 == 0 ? 2u : 1u, r, {}});
    }
    ScreenDamage damage;
    const auto* regions = damage.Compute(before, after, {0, 0, 200, 100});
    ASSERT_NE(regions, nullptr);
    EXPECT_LE(regions->size(), ScreenDamage::kMaxRegions);
    for (int i = 0; i < 200; i += 3) {
        bool covered = false;
        // One single region has to contain the whole box; two regions that only cover it together
        // would not pass.
        for (const auto& r : *regions) covered = covered || r.Contains(after[i].bounds);
        EXPECT_TRUE(covered) << i;
    }
}

// ---- partial frames against whole ones, in real pixels ----

// The software renderer, counting the frames whose pictures it was asked to prepare together.
class PreparingRenderer : public Engine::SdlRenderer {
public:
    using Engine::SdlRenderer::SdlRenderer;
    // Counts the call and then forwards it, so the pictures are still prepared as the base class
    // does it.
    void PrepareTextures(const std::function<void(Engine::IRenderer&)>& drawAll) override {
        ++prepared;
        Engine::SdlRenderer::PrepareTextures(drawAll);
    }
    int prepared = 0;
};

class PartialFrameTest : public ::testing::Test {
protected:
    // Leaves a settled screen behind: after these two frames nothing is pending, so a test's first
    // step shows only the effect of its own changes.
    PartialFrameTest() {
        ui.Attach(runtime);
        root = Engine::GameObject::Create("Canvas");
        canvas = root->AddComponent<Engine::Canvas>();
        // An opaque tiled backdrop, a card over most of it, cells and a label on the card.
        auto tile = std::make_shared<Engine::Texture>(8, 8, Color(0.8f, 0.85f, 1.0f));
        for (int i = 0; i < 8; ++i) tile->SetPixel(i, i, Color(0.3f, 0.4f, 0.9f));
        tile->Apply();
        backdrop = Element("Backdrop", root, 0, 0, 1080, 1920)->AddComponent<Engine::RawImage>();
        backdrop->texture = tile;
        backdrop->tileSize = Engine::Vector2{120, 120};
        card = Element("Card", root, 100, 300, 880, 1300)->AddComponent<Engine::Image>();
        for (int i = 0; i < 6; ++i) {
            auto* cell = Element("Cell" + std::to_string(i), card->gameObject(), 40 + i * 130, 40, 110, 110)
                             ->AddComponent<Engine::Image>();
            cell->color = Color(0.9f, 0.9f, 0.9f);
            cells.push_back(cell);
        }
        label = Element("Label", card->gameObject(), 40, 400, 800, 120)->AddComponent<Engine::Text>();
        label->text = "00:01";
        label->fontSize = 80;
        label->color = Color(0.1f, 0.1f, 0.2f);
        label->alignment = Engine::TextAnchor::MiddleCenter;
        // Lies over the backdrop and the top 100 units of the card (1500 to 1600). Being
        // translucent, it would come out too dark if a partial frame blended it onto its own
        // earlier pixels instead of redrawing what is beneath.
        shade = Element("Shade", root, 0, 1500, 1080, 200)->AddComponent<Engine::Image>();
        shade->color = Color(0, 0, 0, 0.3f);
        runtime.Step(1.0 / 60.0);
        runtime.Step(1.0 / 60.0);  // the textures' opacity is known from their first upload on
    }

    // With anchors and pivot at zero, (x, y) is the bottom-left corner within the parent, in
    // canvas units. Four units make one pixel here, so the 200-unit-high shade is 50 pixels high.
    static Engine::GameObject* Element(const std::string& name, Engine::GameObject* parent, float x, float y, float w,
                                       float h) {
        auto* o = Engine::GameObject::Create(name, parent);
        o->rectTransform.anchorMin = {0, 0};
        o->rectTransform.anchorMax = {0, 0};
        o->rectTransform.pivot = {0, 0};
        o->rectTransform.anchoredPosition = {x, y};
        o->rectTransform.sizeDelta = {w, h};
        return o;
    }

    // The order of declaration matters: members are destroyed in reverse, so the UI system goes
    // before the renderer it was given and the runtime it is attached to.
    Engine::Runtime runtime;
    PreparingRenderer renderer{{"partial", 270, 480, true}};
    Engine::UiSystem ui{renderer};
    Engine::GameObject* root = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::RawImage* backdrop = nullptr;
    Engine::Image* card = nullptr;
    Engine::Image* shade = nullptr;
    Engine::Text* label = nullptr;
    std::vector<Engine::Image*> cells;
};

// The steps build on each other: each change stays in place for the following ones, and the whole
// frame that ends a step is the picture the next partial frame draws over.
TEST_F(PartialFrameTest, EachChangeDrawsOnlyItsPlaceAndLeavesTheFrameAWholeFrameWouldDraw) {
    // Partial drawing relies on the pixels of the previous frame still being there, so nothing
    // below would mean anything without this.
    ASSERT_TRUE(renderer.RetainsFrame()) << "the software path keeps its frame";
    struct Step {
        const char* name;
        std::function<void()> change;
        // The screen has 129,600 pixels, so a share of 0.02 allows 2,592, while a 110-unit cell
        // takes fewer than 800. A share of 1.0 sets no real limit.
        double mostOfScreen;  // the share of the screen the partial frame may draw
    };
    // Set by one step and destroyed by a later one, so those two must keep their order.
    Engine::GameObject* added = nullptr;
    // The backdrop's limit of 0.5 holds only if the card is left out: it hides 880 x 1300 of 1080
    // x 1920 units, about 55 percent, which leaves some 45 percent to draw.
    const std::vector<Step> steps = {
        {"a cell changes colour", [&] { cells[2]->color = Color(0.2f, 0.2f, 0.5f); }, 0.02},
        {"the label's text changes", [&] { label->text = "00:02"; }, 0.12},
        {"a cell moves",
         [&] {
             cells[0]->gameObject()->rectTransform.anchoredPosition = {40, 200};
         },
         0.04},
        {"the backdrop drifts under the card", [&] { backdrop->uvRect.x = 0.125f; }, 0.5},
        {"an element appears",
         [&] {
             added = Element("Added", card->gameObject(), 300, 700, 200, 100);
             added->AddComponent<Engine::Image>()->color = Color(1, 0.5f, 0);
         },
         0.03},
        {"the label outgrows its box", [&] { label->text = "A much longer line than the box holds"; }, 0.2},
        {"an element goes", [&] { Engine::Destroy(added); }, 0.03},
        {"the shade fades", [&] { shade->color = Color(0, 0, 0, 0.1f); }, 0.12},
        {"siblings swap their order", [&] { cells[1]->gameObject()->SetSiblingIndex(5); }, 1.0},
        {"the card is hidden", [&] { card->gameObject()->SetActive(false); }, 1.0},
    };
    for (const auto& step : steps) {
        step.change();
        runtime.Step(1.0 / 60.0);
        // Taken as a copy, before the whole frame below replaces the statistics.
        const auto stats = ui.LastFrameStats();
        EXPECT_TRUE(stats.drawn) << step.name;
        EXPECT_LE(static_cast<double>(stats.pixelsDrawn), step.mostOfScreen * 270 * 480) << step.name;
        const auto partial = renderer.ReadPixels();
        ui.SetRedrawNeeded();
        runtime.Step(1.0 / 60.0);
        // Makes sure that the reference picture really was drawn in full; comparing two partial
        // frames would prove nothing.
        ASSERT_TRUE(ui.LastFrameStats().whole) << step.name;
        const auto whole = renderer.ReadPixels();
        ASSERT_EQ(partial.pixels.size(), whole.pixels.size()) << step.name;
        int differing = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) differing += partial.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differing, 0) << step.name;
    }
}

TEST_F(PartialFrameTest, AScreenUnderAFullScreenOneIsCoveredAndNotDrawn) {
    auto* popupRoot = Engine::GameObject::Create("Popup");
    // The fixture's canvas keeps its default order, and 5 puts the popup above it.
    popupRoot->AddComponent<Engine::Canvas>()->sortingOrder = 5;
    auto* sheet = Element("Sheet", popupRoot, 0, 0, 1080, 1920)->AddComponent<Engine::Image>();
    sheet->color = Color(1, 1, 1);
    runtime.Step(1.0 / 60.0);
    EXPECT_TRUE(canvas->IsCovered());
    EXPECT_FALSE(popupRoot->GetComponent<Engine::Canvas>()->IsCovered());
    // The covered screen changes: nothing shows of it, so nothing is drawn.
    backdrop->uvRect.x = 0.25f;
    // Both changes belong to the covered canvas, so they must cause no drawing although their
    // graphics did change.
    cells[3]->color = Color(1, 0, 0);
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(ui.LastFrameStats().drawn);
    // A whole frame draws the sheet alone.
    ui.SetRedrawNeeded();
    runtime.Step(1.0 / 60.0);
    // The covered canvas is left out even when everything is redrawn, so its backdrop, card and
    // cells do not count.
    EXPECT_EQ(ui.LastFrameStats().graphicsDrawn, 1);
    // See-through, it covers nothing.
    sheet->color = Color(1, 1, 1, 0.9f);
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(canvas->IsCovered());
    popupRoot->SetActive(false);
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(canvas->IsCovered());
}

TEST_F(PartialFrameTest, AScreenThatReplacesAnotherUnderTheSameCameraHasItsPicturesPrepared) {
    // Each call makes a new texture, so no picture has been uploaded before the frame that first
    // shows it.
    const auto picture = [](int i) {
        auto texture = std::make_shared<Engine::Texture>(32, 32, Color(0.1f * i, 0.5f, 0.3f));
        texture->Apply();
        return texture;
    };
    // A change and a graphic appearing draw their places and prepare nothing.
    const int before = renderer.prepared;
    cells[1]->color = Color(0.5f, 0.1f, 0.1f);
    Element("Badge", card->gameObject(), 600, 700, 100, 100)->AddComponent<Engine::RawImage>()->texture = picture(9);
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(ui.LastFrameStats().whole);
    EXPECT_EQ(renderer.prepared, before);
    // The next screen's canvas comes as this one goes (a scene of canvases replacing another):
    // nothing of the camera changed, and its many pictures were never drawn before.
    root->SetActive(false);
    // Created before the next step, so a single frame sees one canvas leave and the other arrive.
    auto* next = Engine::GameObject::Create("Next");
    next->AddComponent<Engine::Canvas>();
    for (int i = 0; i < 8; ++i)
        Element("Picture" + std::to_string(i), next, 40 + 260 * (i % 4), 200 + 400 * (i / 4), 220, 220)
            ->AddComponent<Engine::RawImage>()
            ->texture = picture(i);
    runtime.Step(1.0 / 60.0);
    // One call serves all eight pictures together, not one call for each.
    EXPECT_EQ(renderer.prepared, before + 1);
    const auto drawn = renderer.ReadPixels();
    ui.SetRedrawNeeded();
    runtime.Step(1.0 / 60.0);
    EXPECT_EQ(drawn.pixels, renderer.ReadPixels().pixels);
}

TEST_F(PartialFrameTest, ACanvasThatComesOrGoesDrawsOnlyWhatItShows) {
    // One with nothing to draw: an effects layer waiting for its first effect, a touch lock (a
    // clear image over the whole screen that only catches pointers).
    auto* empty = Engine::GameObject::Create("Effects");
    empty->AddComponent<Engine::Canvas>()->sortingOrder = 7;
    auto* lock = Engine::GameObject::Create("Lock");
    lock->AddComponent<Engine::Canvas>()->sortingOrder = 8;
    auto* blocker = Element("Blocker", lock, 0, 0, 1080, 1920)->AddComponent<Engine::Image>();
    blocker->color = Color(0, 0, 0, 0);
    // Neither canvas shows anything: one has no graphics, and the other's image has an alpha of
    // zero.
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(ui.LastFrameStats().drawn);
    Engine::Destroy(empty);
    Engine::Destroy(lock);
    runtime.Step(1.0 / 60.0);
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(ui.LastFrameStats().drawn);
    // A clear image that turns visible is drawn where it lies.
    auto* veil = Element("Veil", root, 0, 0, 540, 960)->AddComponent<Engine::Image>();
    veil->color = Color(0, 0, 0, 0);
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(ui.LastFrameStats().drawn);
    veil->color = Color(0, 0, 0, 0.5f);
    runtime.Step(1.0 / 60.0);
    EXPECT_TRUE(ui.LastFrameStats().drawn);
    // The veil is 540 x 960 units, a quarter of the screen, so at least 32,400 pixels have to be
    // drawn.
    EXPECT_GE(static_cast<double>(ui.LastFrameStats().pixelsDrawn), 0.25 * 270 * 480);
    Engine::Destroy(veil->gameObject());
    // Lets the veil's removal be drawn first; its 32,400 pixels would otherwise break the badge's
    // limit of 1,296 below.
    runtime.Step(1.0 / 60.0);
    runtime.Step(1.0 / 60.0);

    // One with a badge: the badge's place, not the screen, and the frame a whole one would draw.
    auto* layer = Engine::GameObject::Create("Badge");
    layer->AddComponent<Engine::Canvas>()->sortingOrder = 7;
    Element("Dot", layer, 100, 100, 60, 60)->AddComponent<Engine::Image>()->color = Color(1, 0, 0);
    runtime.Step(1.0 / 60.0);
    const auto stats = ui.LastFrameStats();
    EXPECT_TRUE(stats.drawn);
    EXPECT_FALSE(stats.whole);
    // The dot's 60 units are 15 pixels, so it needs about 225 of the 1,296 pixels allowed.
    EXPECT_LE(static_cast<double>(stats.pixelsDrawn), 0.01 * 270 * 480);
    const auto partial = renderer.ReadPixels();
    ui.SetRedrawNeeded();
    runtime.Step(1.0 / 60.0);
    EXPECT_EQ(partial.pixels, renderer.ReadPixels().pixels);
}

TEST_F(PartialFrameTest, AFrameThatDrewAsksForTheNextAndAnIdleOneLetsTheLoopRest) {
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(ui.LastFrameStats().drawn);
    EXPECT_FALSE(runtime.NextFrameWanted()) << "nothing changed";
    cells[4]->color = Color(0, 1, 0);
    runtime.Step(1.0 / 60.0);
    EXPECT_TRUE(ui.LastFrameStats().drawn);
    EXPECT_TRUE(runtime.NextFrameWanted()) << "the change may be an animation's";
    // The extra frame finds nothing new to draw, so it asks for no further one and the chain ends.
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(runtime.NextFrameWanted());
}

}  // namespace
