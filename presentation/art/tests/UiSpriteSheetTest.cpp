// Draws every UI sprite the way the screens use them (tinted, sliced, with labels) off screen at
// the reference canvas size, and writes the picture to <build>/ui-sprites-sheet.png to be looked
// at. The checks read the drawn pixels back: the tint gives the palette colour exactly, and a
// sliced backing stretched far past its size stays whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Quintara::Art::Hex;
using Quintara::Art::UiSpriteNames;
using Quintara::Art::UiSprites;
using Quintara::Art::UiStyle;
namespace fs = std::filesystem;

// The sheet is as wide as the reference canvas and taller, to hold everything at its size.
constexpr int kSheetHeight = 2720;

// An element with its bottom-left corner at (x, y) of its parent, in canvas units.
GameObject* Place(GameObject* parent, float x, float y, float w, float h) {
    auto* o = GameObject::Create("Element", parent);
    o->rectTransform.anchorMin = o->rectTransform.anchorMax = o->rectTransform.pivot = {0, 0};
    o->rectTransform.anchoredPosition = {x, y};
    o->rectTransform.sizeDelta = {w, h};
    return o;
}

Engine::Image* Picture(GameObject* parent, std::string_view sprite, float x, float y, float w, float h,
                       Color tint = Color::white()) {
    auto* image = Place(parent, x, y, w, h)->AddComponent<Engine::Image>();
    image->sprite = UiSprites::Get(sprite);
    image->color = tint;
    if (image->sprite && image->sprite->border() != Engine::SpriteBorder{}) image->type = Engine::Image::Type::Sliced;
    return image;
}

Engine::Text* Label(GameObject* parent, const std::string& text, float x, float y, float w, float h, int size,
                    Color color, bool bold = true, Engine::TextAnchor anchor = Engine::TextAnchor::MiddleCenter) {
    auto* t = Place(parent, x, y, w, h)->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = anchor;
    t->font = bold ? UiStyle::TitleFont() : UiStyle::BodyFont();
    t->wrap = false;
    return t;
}

// A button: the sliced face tinted with its role colour, a glyph and/or a label on it.
void Button(GameObject* parent, float x, float y, float w, float h, Color role, Color ink, std::string_view glyph,
            const std::string& text, float alpha = 1.0f) {
    Color face = role;
    face.a *= alpha;
    Picture(parent, UiSpriteNames::Button, x, y, w, h, face);
    // The face sits above the lip: its middle is 12 units above the sprite's.
    const float faceY = y + 24, faceH = h - 28;
    Color fg = ink;
    fg.a *= alpha;
    if (!glyph.empty() && text.empty()) {
        Picture(parent, glyph, x + (w - 88) / 2, faceY + (faceH - 88) / 2, 88, 88, fg);
    } else if (!glyph.empty()) {
        Picture(parent, glyph, x + 40, faceY + (faceH - 72) / 2, 72, 72, fg);
        Label(parent, text, x + 100, faceY, w - 120, faceH, UiStyle::ButtonSize, fg);
    } else {
        Label(parent, text, x, faceY, w, faceH, UiStyle::ButtonSize, fg);
    }
}

void BuildSheet(GameObject* root) {
    Picture(root, "", 0, 0, 1080, kSheetHeight, UiStyle::Background);
    Label(root, "Quintara, the look ✓", 0, 2600, 1080, 96, UiStyle::TitleSize, UiStyle::Ink);

    // The popups' and screens' glyphs, and the touch ring.
    const std::string_view more[] = {
        UiSpriteNames::IconPlay,   UiSpriteNames::IconRestart,   UiSpriteNames::IconHome,
        UiSpriteNames::IconLevels, UiSpriteNames::IconCheck,     UiSpriteNames::IconVideo,
        UiSpriteNames::IconSkip,   UiSpriteNames::IconArrowLeft, UiSpriteNames::IconArrowRight};
    for (int i = 0; i < 9; ++i) Picture(root, more[i], 24 + i * 116, 2470, 96, 96, UiStyle::Ink);

    // The powerups on their carousel buttons, then locked.
    const char* powerups[] = {"ScatterReveal", "RandomLine", "ChooseLine", "ErrorScan"};
    for (int i = 0; i < 4; ++i) {
        Picture(root, UiSpriteNames::Button, 24 + i * 264, 2240, 200, 200, UiStyle::Secondary);
        Picture(root, UiSpriteNames::PowerupIcon(powerups[i], false), 44 + i * 264, 2276, 160, 160);
        Picture(root, UiSpriteNames::Button, 24 + i * 264 + 25, 2060, 150, 150, UiStyle::Locked);
        Picture(root, UiSpriteNames::PowerupIcon(powerups[i], true), 24 + i * 264 + 36, 2086, 128, 128);
        Picture(root, UiSpriteNames::IconLock, 24 + i * 264 + 130, 2080, 48, 48, UiStyle::LockedInk);
    }
    // The backdrop tiles, the hand over its touch ring, the splash.
    const std::string_view tiles[] = {UiSpriteNames::BackgroundDefault, UiSpriteNames::BackgroundPencil,
                                      UiSpriteNames::BackgroundCross};
    for (int i = 0; i < 3; ++i) Picture(root, tiles[i], 24 + i * 140, 1850, 128, 128);
    Picture(root, UiSpriteNames::TouchRing, 470, 1860, 128, 128, UiStyle::Accent);
    Picture(root, UiSpriteNames::Hand, 534 - 72, 1924 - 192 + 10 + 100, 160, 192);
    Picture(root, UiSpriteNames::SplashBurst, 800, 1800, 240, 240, UiStyle::Gold);

    // The top bar: pause, the level title and timer, coins and lives, help.
    Picture(root, UiSpriteNames::Panel, 24, 1590, 1032, 190);
    Button(root, 48, 1612, 152, 152, UiStyle::Secondary, UiStyle::Ink, UiSpriteNames::IconPause, "");
    Label(root, "Level 07", 220, 1680, 300, 70, UiStyle::HeadingSize, UiStyle::Ink, true,
          Engine::TextAnchor::MiddleLeft);
    Label(root, "03:25", 220, 1626, 300, 56, UiStyle::CounterSize, UiStyle::InkSoft, true,
          Engine::TextAnchor::MiddleLeft);
    Picture(root, UiSpriteNames::Chip, 470, 1640, 260, 112);
    Picture(root, UiSpriteNames::Coin, 486, 1660, 72, 72);
    Label(root, "1 250", 560, 1656, 150, 80, UiStyle::CounterSize, UiStyle::Ink);
    for (int i = 0; i < 3; ++i)
        Picture(root, i < 2 ? UiSpriteNames::LifeFull : UiSpriteNames::LifeEmpty, 740 + i * 44, 1670, 52, 52);
    Button(root, 880 + 0, 1612, 152, 152, UiStyle::Secondary, UiStyle::Ink, UiSpriteNames::IconHelp, "");

    // The glyphs in ink at their size, the colour sprites beside them.
    const std::string_view glyphs[] = {UiSpriteNames::IconPencil, UiSpriteNames::IconCross,   UiSpriteNames::IconUndo,
                                       UiSpriteNames::IconZoomIn, UiSpriteNames::IconZoomOut, UiSpriteNames::IconPause,
                                       UiSpriteNames::IconHelp,   UiSpriteNames::IconLock};
    for (int i = 0; i < 8; ++i) Picture(root, glyphs[i], 40 + i * 128, 1450, 96, 96, UiStyle::Ink);
    const std::string_view colours[] = {UiSpriteNames::LifeFull, UiSpriteNames::LifeEmpty, UiSpriteNames::Coin,
                                        UiSpriteNames::Star};
    for (int i = 0; i < 4; ++i) Picture(root, colours[i], 40 + i * 128, 1330, 96, 96);

    // The board's card with a few cells, crosses and clue strips in their states.
    Picture(root, UiSpriteNames::Panel, 24, 560, 1032, 740);
    const Color strips[] = {Hex(0xD9D9D9), Hex(0xBBBBBB), Hex(0x78D2FF), Hex(0xFF5252), Hex(0xB0EB4A), Hex(0xFFE31C)};
    const char* numbers[] = {"1 2", "3", "5", "2 1", "1 1", "4"};
    for (int i = 0; i < 6; ++i) {
        Picture(root, UiSpriteNames::ClueStrip, 80 + i * 80, 1000, 72, 240, strips[i]);
        const bool white = i >= 3 && i != 4;
        Label(root, numbers[i], 80 + i * 80, 1010, 72, 60, 40, white ? UiStyle::ClueTextError : UiStyle::ClueText);
    }
    Label(root, "2 ✓", 580, 1130, 200, 60, 40, UiStyle::ClueTextSatisfied);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const float cx = 80 + x * 72, cy = 620 + y * 72;
            Picture(root, "", cx, cy, 70, 70, (x + y) % 3 == 0 ? UiStyle::PaintedCell : UiStyle::Board);
            if ((x + 2 * y) % 5 == 1)
                Picture(root, UiSpriteNames::IconCross, cx + 14, cy + 14, 42, 42, UiStyle::CrossedMark);
        }
    Picture(root, "", 80 + 5 * 72 - 2, 620, 2, 360, UiStyle::GridDivider);
    Label(root, "Body text in Quicksand Medium", 480, 820, 560, 60, UiStyle::BodySize, UiStyle::Ink, false,
          Engine::TextAnchor::MiddleLeft);
    Label(root, "A caption, with äöü ß ñ ¿¡", 480, 760, 560, 50, UiStyle::CaptionSize, UiStyle::InkSoft, false,
          Engine::TextAnchor::MiddleLeft);

    // The bottom bar: the tools (pencil selected), undo, zoom.
    Picture(root, UiSpriteNames::Panel, 24, 300, 1032, 240);
    Button(root, 56, 330, 200, 176, UiStyle::Accent, UiStyle::OnColour, UiSpriteNames::IconPencil, "");
    Button(root, 276, 330, 200, 176, UiStyle::Board, UiStyle::Ink, UiSpriteNames::IconCross, "");
    Button(root, 700, 342, 152, 152, UiStyle::Secondary, UiStyle::Ink, UiSpriteNames::IconUndo, "");
    Button(root, 872, 342, 152, 152, UiStyle::Secondary, UiStyle::Ink, UiSpriteNames::IconZoomIn, "");

    // Popup buttons: primary, secondary, danger, disabled, locked.
    Button(root, 40, 140, 480, 144, UiStyle::Primary, UiStyle::OnColour, "", "Continue");
    Button(root, 560, 140, 480, 144, UiStyle::Secondary, UiStyle::Ink, "", "Restart");
    Button(root, 40, 8, 320, 128, UiStyle::Danger, UiStyle::OnColour, "", "Leave");
    Button(root, 380, 8, 320, 128, UiStyle::Primary, UiStyle::OnColour, "", "Watch", 0.45f);
    Button(root, 720, 8, 320, 128, UiStyle::Locked, UiStyle::LockedInk, UiSpriteNames::IconLock, "Locked");
}

std::uint32_t Argb(Color c) {
    return 0xFF000000u | Engine::ColorByte(c.r) << 16 | Engine::ColorByte(c.g) << 8 | Engine::ColorByte(c.b);
}

TEST(UiSpriteSheetTest, SpritesDrawTintedAndSlicedAsTheScreensUseThem) {
    Engine::Application::Configure({.builtContentDir = fs::path(QUINTARA_BUILT_CONTENT_DIR)});
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"sheet", 1080, kSheetHeight, true}};
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<Engine::Canvas>();
    BuildSheet(root);
    runtime.Step(1.0 / 60.0);

    const fs::path sheet = fs::path(QUINTARA_BUILT_CONTENT_DIR).parent_path() / "ui-sprites-sheet.png";
    renderer.RequestScreenshot(sheet);
    runtime.Step(1.0 / 60.0);
    ASSERT_TRUE(renderer.ScreenshotWritten());
    const auto frame = Engine::Texture::LoadPng(sheet);
    ASSERT_TRUE(frame);
    // Screen pixels: y down from the top of the sheet.
    const auto at = [&](float x, float canvasY) {
        return frame->AppliedPixels()[static_cast<std::size_t>(kSheetHeight - 1 - static_cast<int>(canvasY)) * 1080 +
                                      static_cast<std::size_t>(x)];
    };
    // Tinted faces give the palette colour itself; a card stretched to 1032x740 is white inside
    // and its rounded corner lets the backdrop through.
    EXPECT_EQ(at(60, 240), Argb(UiStyle::Primary)) << "primary button face";
    EXPECT_EQ(at(100, 1000 + 200), Argb(Hex(0xD9D9D9))) << "even clue strip";
    EXPECT_EQ(at(540, 900), Argb(UiStyle::Board)) << "middle of the board's card";
    EXPECT_EQ(at(26, 560 + 738), Argb(UiStyle::Background)) << "outside the card's rounded corner";
    EXPECT_EQ(at(600, 1100), Argb(UiStyle::Board)) << "a card's straight edge region";
}

}  // namespace
