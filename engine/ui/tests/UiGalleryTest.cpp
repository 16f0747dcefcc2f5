/*
 * Builds one page with the widgets and three world sprites, renders it at 540x960 and compares the
 * screenshot with a stored reference picture. Small helpers create the elements, BuildGallery
 * arranges them on the canvas, and BuildWorld adds a camera and sprites that show in the strip the
 * background leaves free. The test steps the runtime three times: to lay the page out, to apply
 * the scroll position, and to write the screenshot. With QUINTARA_UPDATE_REFERENCE set, it stores
 * the new picture as the reference and skips the comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

// Colours of the gallery.
const Color kPanel = Engine::ColorFromBytes(40, 48, 66);
const Color kBlue = Engine::ColorFromBytes(0, 180, 255);
const Color kOrange = Engine::ColorFromBytes(255, 150, 40);
const Color kGreen = Engine::ColorFromBytes(60, 200, 110);
const Color kLight = Engine::ColorFromBytes(230, 234, 240);

// An element with its bottom-left corner at (x, y) of its parent, in canvas units.
GameObject* Place(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    auto* o = GameObject::Create(name, parent);
    // With both anchors and the pivot on one corner, sizeDelta is the plain size and
    // anchoredPosition the plain offset from the parent's corner.
    o->rectTransform.anchorMin = o->rectTransform.anchorMax = o->rectTransform.pivot = {0, 0};
    o->rectTransform.anchoredPosition = {x, y};
    o->rectTransform.sizeDelta = {w, h};
    return o;
}

// Returns the image so that callers can go on to set its sprite, type or fill.
Engine::Image* Fill(GameObject* o, Color c) {
    auto* image = o->AddComponent<Engine::Image>();
    image->color = c;
    return image;
}

Engine::Text* Label(GameObject* parent, const std::string& text, float x, float y, float w, float h, int size,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleLeft) {
    auto* t = Place("Label", parent, x, y, w, h)->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = kLight;
    t->alignment = alignment;
    // Keeps the label from being a pointer target on top of the widget it describes.
    t->raycastTarget = false;
    return t;
}

// A rounded frame: a 24x24 picture whose 8-pixel borders keep their size when sliced.
std::shared_ptr<Engine::Texture> FrameTexture() {
    auto t = std::make_shared<Engine::Texture>(24, 24, Color::clear());
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Distance from the pixel to the inner square from 7.5 to 16.5, zero inside it. Pixel
            // (0, 12) has d = 7.5 and is drawn, while the corner (0, 0) has d of about 10.6 and
            // stays clear, which rounds the frame.
            const float dx = std::max({7.5f - x, x - 16.5f, 0.0f});
            const float dy = std::max({7.5f - y, y - 16.5f, 0.0f});
            const float d = std::sqrt(dx * dx + dy * dy);
            // The outer band from 5 to 7.5 is white and the inside grey: along y = 12, pixels 0 to
            // 2 are white and pixel 3, at d = 4.5, is grey.
            if (d <= 7.5f) t->SetPixel(x, y, d >= 5.0f ? Color::white() : Engine::ColorFromBytes(150, 160, 180));
        }
    t->Apply();
    return t;
}

// A 4x4 checker with one red corner (bottom left), shown with nearest filtering.
std::shared_ptr<Engine::Texture> CheckerTexture() {
    auto t = std::make_shared<Engine::Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, (x + y) % 2 == 0 ? Color::black() : Color::white());
    // Replaces the black cell the loop put there. A single odd corner makes a flipped or turned
    // picture show up in the comparison.
    t->SetPixel(0, 0, Color(1, 0, 0));
    t->filterMode = Engine::FilterMode::Point;
    t->Apply();
    return t;
}

GameObject* Panel(GameObject* parent, float x, float y, float w, float h) {
    auto* o = Place("Panel", parent, x, y, w, h);
    Fill(o, Engine::ColorFromBytes(28, 33, 46));
    return o;
}

// Fills the canvas from top to bottom; `folder` receives the PNG that is written and read back.
// The function returns void because the ASSERT macros need that, and a failed one leaves only this
// function, not the calling test.
void BuildGallery(GameObject* root, const std::filesystem::path& folder) {
    // The background leaves the bottom strip to the world sprites the camera draws below.
    Fill(Place("Background", root, 0, 300, 1080, 1620), kPanel);
    Label(root, "Quintara widgets", 40, 1790, 1000, 110, 64, Engine::TextAnchor::MiddleCenter);

    // Images: plain, a sprite from a PNG file, sliced, filled.
    ASSERT_TRUE(
        Engine::Screenshot::SavePng({4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}}, folder / "stripes.png"));
    auto stripes = Engine::Sprite::LoadPng(folder / "stripes.png");
    ASSERT_TRUE(stripes);
    // Keeps the edges hard when 4 pixels are stretched over 200 units, 50 units for each stripe.
    stripes->GetTexture()->filterMode = Engine::FilterMode::Point;
    Fill(Place("Plain", root, 40, 1560, 200, 200), kBlue);
    Fill(Place("Png", root, 280, 1560, 200, 200), Color::white())->sprite = stripes;
    auto* sliced = Fill(Place("Sliced", root, 520, 1560, 280, 200), kOrange);
    // Borders of 8 on a picture of 24 leave a middle of 8x8 to stretch over the 280x200 box.
    sliced->sprite = Engine::Sprite::Create(FrameTexture(), {0, 0, 24, 24}, {8, 8, 8, 8}, 50);
    sliced->type = Engine::Image::Type::Sliced;
    // Lies exactly under the filled image and shows through where that one is not filled: 0.6 of
    // 200 is 120 units, so 80 stay dark.
    Fill(Place("FillBack", root, 840, 1560, 200, 200), Engine::ColorFromBytes(20, 24, 34));
    auto* filled = Fill(Place("Filled", root, 840, 1560, 200, 200), kGreen);
    filled->type = Engine::Image::Type::Filled;
    filled->fillMethod = Engine::Image::FillMethod::Vertical;
    filled->SetFillAmount(0.6f);

    // A raw image over a writable texture; text with colour tags and wrapping; auto-sized text.
    Place("Raw", root, 40, 1320, 200, 200)->AddComponent<Engine::RawImage>()->texture = CheckerTexture();
    // The tags repeat kBlue and kOrange in hex (0xB4 is 180, 0x96 is 150, 0x28 is 40), so a change
    // to those constants has to be made here too.
    Label(root, "Fill the <color=#00B4FF>blue</color> cells and cross the <color=#FF9628>orange</color> ones.", 280,
          1320, 520, 200, 40, Engine::TextAnchor::UpperLeft);
    auto* fitBox = Panel(root, 840, 1320, 200, 200);
    // The size of 200, also the upper limit, is more than the 180 units of the label's height, so
    // the drawn size has to come from the fitting.
    auto* fitted = Label(fitBox, "AUTO", 10, 10, 180, 180, 200, Engine::TextAnchor::MiddleCenter);
    fitted->autoSize = true;
    fitted->fontSizeMax = 200;

    // A button, two toggles, a slider.
    auto* buttonObject = Place("Button", root, 40, 1100, 280, 160);
    auto* buttonImage = Fill(buttonObject, kBlue);
    // Shares the sprite object made for the sliced image, and with it the same texture.
    buttonImage->sprite = sliced->sprite;
    buttonImage->type = Engine::Image::Type::Sliced;
    buttonObject->AddComponent<Engine::Button>();
    Label(buttonObject, "Play", 0, 0, 280, 160, 56, Engine::TextAnchor::MiddleCenter);
    // Boxes at x = 360 and 510, the first on and the second off, so that the picture holds both
    // states.
    for (int i = 0; i < 2; ++i) {
        auto* box = Place("Toggle", root, 360.0f + 150 * i, 1130, 100, 100);
        Fill(box, kLight);
        auto* check = Fill(Place("Check", box, 20, 20, 60, 60), kGreen);
        auto* toggle = box->AddComponent<Engine::Toggle>();
        toggle->graphic = check;
        toggle->SetIsOn(i == 0);
    }
    auto* sliderObject = Place("Slider", root, 680, 1160, 360, 40);
    Fill(sliderObject, Engine::ColorFromBytes(20, 24, 34));
    // The fill and the handle get no position here; both are handed to the slider below as
    // fillRect and handleRect.
    auto* sliderFill = GameObject::Create("Fill", sliderObject);
    sliderFill->rectTransform.sizeDelta = {0, 0};
    Fill(sliderFill, kOrange);
    auto* handle = GameObject::Create("Handle", sliderObject);
    handle->rectTransform.sizeDelta = {40, 40};
    Fill(handle, kLight);
    auto* slider = sliderObject->AddComponent<Engine::Slider>();
    slider->fillRect = sliderFill;
    slider->handleRect = handle;
    // Set after both rects are assigned, so the slider already knows them when the value arrives.
    slider->SetValue(0.7f);

    // A scroll view: a masked viewport over a column laid out by a vertical group, scrolled
    // part way so that rows are cut at the edges.
    auto* view = Panel(root, 40, 580, 460, 480);
    view->AddComponent<Engine::RectMask>();
    auto* content = GameObject::Create("Content", view);
    // Anchored along the top edge of the viewport with the pivot at the top: the content is as
    // wide as the viewport and grows downwards as its height is fitted.
    content->rectTransform.anchorMin = {0, 1};
    content->rectTransform.anchorMax = {1, 1};
    content->rectTransform.pivot = {0.5f, 1};
    content->rectTransform.sizeDelta = {0, 0};
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    column->padding = {20, 20, 20, 20};
    column->spacing = 16;
    // The rows are created with a width of 0, so they depend on the column for it. Their height of
    // 100 is their own and must not be stretched, hence the next line.
    column->childControlWidth = true;
    column->childForceExpandHeight = false;
    auto* fitter = content->AddComponent<Engine::ContentSizeFitter>();
    // The content has no height of its own. Eight rows of 100, seven gaps of 16 and padding of 2 *
    // 20 make 952 units, against a viewport of 480, so there are 472 units to scroll.
    fitter->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 1; i <= 8; ++i) {
        auto* row = GameObject::Create("Row", content);
        row->rectTransform.sizeDelta = {0, 100};
        Fill(row, i % 2 == 0 ? kBlue : kOrange);
        Label(row, "Level " + std::to_string(i), 24, 0, 300, 100, 44);
    }
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;

    // A grid of 5x5 cells (a small picture), and a row of swatches half faded by a canvas group.
    auto* grid = Panel(root, 560, 580, 480, 480);
    auto* cells = grid->AddComponent<Engine::GridLayoutGroup>();
    cells->padding = {15, 15, 15, 15};
    // Five cells of 84, four gaps of 6 and padding of 2 * 15 make 474, which fits the panel of
    // 480.
    cells->cellSize = {84, 84};
    cells->spacing = {6, 6};
    cells->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    cells->constraintCount = 5;
    // The adjacent literals join into one string of 25 characters, so cell i is line i / 5, column
    // i % 5: i = 6 is the second character of the second line, a '#'.
    const char* picture =
        "..#.."
        ".###."
        "#####"
        ".#.#."
        ".#.#.";
    for (int i = 0; i < 25; ++i) Fill(GameObject::Create("Cell", grid), picture[i] == '#' ? Color::black() : kLight);

    auto* swatches = Panel(root, 40, 340, 1000, 200);
    auto* row = swatches->AddComponent<Engine::HorizontalLayoutGroup>();
    row->padding = {20, 20, 20, 20};
    row->spacing = 20;
    // The swatches are created without a size, so the group has to set both their width and their
    // height.
    row->childControlWidth = row->childControlHeight = true;
    swatches->AddComponent<Engine::CanvasGroup>()->alpha = 0.5f;
    for (Color c : {kBlue, kOrange, kGreen, kLight, Color(1, 0, 0)}) Fill(GameObject::Create("Swatch", swatches), c);
}

// The world below the canvas: three sprites, the later-made ones sorted under the first.
void BuildWorld(const std::shared_ptr<Engine::Sprite>& square) {
    // The orthographic size is half the visible height: 19.2 units over 960 pixels.
    Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>()->orthographicSize = 9.6f;  // 50 pixels a unit
    const Color colors[3] = {kGreen, kOrange, kBlue};
    const int orders[3] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        auto* o = GameObject::Create("Sprite");
        // Centres are 1.2 units apart while the squares are 1.5 wide (75 pixels), so neighbours
        // overlap by 0.3 and the sorting order can be seen. At y = -7.6 the centre is 380 pixels
        // below the middle of the screen, inside the bottom strip of 150 pixels.
        o->rectTransform.anchoredPosition = {-2.0f + 1.2f * i, -7.6f};
        auto* r = o->AddComponent<Engine::SpriteRenderer>();
        r->sprite = square;
        r->color = colors[i];
        r->sortingOrder = orders[i];
    }
}

// Pixels that differ by more than `tolerance` in any channel.
int CountDifferences(const Engine::Texture& a, const Engine::Texture& b, int tolerance) {
    int differing = 0;
    const auto& pa = a.AppliedPixels();
    const auto& pb = b.AppliedPixels();
    for (std::size_t i = 0; i < pa.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = static_cast<int>((pa[i] >> shift) & 0xFF), cb = static_cast<int>((pb[i] >> shift) & 0xFF);
            // A channel may be off by exactly the tolerance. The break counts a pixel once,
            // however many of its channels differ.
            if (std::abs(ca - cb) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

TEST(UiGalleryTest, EveryWidgetRendersLikeTheReferencePicture) {
    const std::filesystem::path reference =
        std::filesystem::path(QUINTARA_SOURCE_DIR) / "engine/ui/tests/data/ui_gallery.png";
    Engine::Testing::TempDir dir;
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"gallery", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    ui.clearColor = Engine::ColorFromBytes(12, 14, 20);
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<Engine::Canvas>();
    BuildGallery(root, dir.Path());
    BuildWorld(
        Engine::Sprite::Create(std::make_shared<Engine::Texture>(75, 75, Color::white()), {0, 0, 75, 75}, {}, 50));
    // The scroll position depends on the height of the column, which is known only after this
    // first layout.
    runtime.Step(1.0 / 60.0);
    // Scrolled part way once the column has its size.
    for (auto* s : root->GetComponentsInChildren<Engine::ScrollRect>()) s->SetVerticalNormalizedPosition(0.45f);
    runtime.Step(1.0 / 60.0);

    const auto actualFile = dir / "ui_gallery.png";
    // Only asks for the picture; the step that follows writes it, so the check has to come after
    // that step.
    renderer.RequestScreenshot(actualFile);
    runtime.Step(1.0 / 60.0);
    ASSERT_TRUE(renderer.ScreenshotWritten());

    // Runs before the reference is loaded, so it also works when there is none yet. The skip ends
    // the test here.
    if (std::getenv("QUINTARA_UPDATE_REFERENCE") != nullptr) {
        std::filesystem::create_directories(reference.parent_path());
        std::filesystem::copy_file(actualFile, reference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written to " << reference;
    }
    const auto expected = Engine::Texture::LoadPng(reference);
    const auto actual = Engine::Texture::LoadPng(actualFile);
    ASSERT_TRUE(expected) << "no reference picture at " << reference;
    ASSERT_TRUE(actual);
    ASSERT_EQ(actual->Width(), expected->Width());
    ASSERT_EQ(actual->Height(), expected->Height());
    // Small differences in font rasterisation are allowed: a few channel steps, a few pixels.
    const int differing = CountDifferences(*actual, *expected, 8);
    // Integer division: 540 * 960 / 500 gives 1036 pixels, about 0.2 percent of the picture.
    const int allowed = actual->Width() * actual->Height() / 500;
    if (differing > allowed) {
        const auto kept = std::filesystem::temp_directory_path() / "ui_gallery_actual.png";
        // Copies the picture out of the test's own temporary folder so that it can be looked at
        // afterwards, replacing the one from an earlier failure.
        std::filesystem::copy_file(actualFile, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " pixels differ from " << reference << " (at most " << allowed
                      << " may); this run's picture is " << kept;
    }
}

}  // namespace
