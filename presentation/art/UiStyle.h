#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Selectable.h"

namespace Quintara::Art {

// A colour written as 0xRRGGBB.
constexpr Engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// `color` at another opacity.
constexpr Engine::Color WithAlpha(Engine::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// The look of every screen in code, the one table of it: docs/ART.md's palette, type sizes, spacing,
// sizes and button states, and the few shades of one use beside them. Sizes are units of the
// 1080x1920 reference canvas.
struct UiStyle {
    UiStyle() = delete;

    // Palette.
    static constexpr Engine::Color Background = Hex(0xEAF0FB);
    static constexpr Engine::Color BackgroundPattern = Hex(0xD5E0F5);
    static constexpr Engine::Color Board = Hex(0xFFFFFF);
    static constexpr Engine::Color GridLine = Hex(0xD3DBEC);
    static constexpr Engine::Color GridDivider = Hex(0x9AA7C7);
    static constexpr Engine::Color PaintedCell = Hex(0x3B4A8C);
    static constexpr Engine::Color CrossedMark = Hex(0xA3AECB);
    static constexpr Engine::Color CellHighlight = Hex(0xFFE98A);
    static constexpr Engine::Color ClueText = Hex(0x2C3558);
    static constexpr Engine::Color ClueTextSatisfied = Hex(0xA3AECB);
    static constexpr Engine::Color ClueTextError = Hex(0xFFFFFF);
    static constexpr Engine::Color Ink = Hex(0x2C3558);
    static constexpr Engine::Color InkSoft = Hex(0x6B7594);
    static constexpr Engine::Color OnColour = Hex(0xFFFFFF);
    static constexpr Engine::Color Primary = Hex(0xFF8A3D);
    static constexpr Engine::Color Secondary = Hex(0xFFFFFF);
    static constexpr Engine::Color Accent = Hex(0x4C9BF5);
    static constexpr Engine::Color Success = Hex(0x5CC46A);
    static constexpr Engine::Color Disabled = Hex(0xC7CDDB);
    static constexpr Engine::Color DisabledInk = Hex(0x8A93AD);
    static constexpr Engine::Color Locked = Hex(0xAEB6C8);
    static constexpr Engine::Color LockedInk = Hex(0x6B7594);
    static constexpr Engine::Color Danger = Hex(0xF2545B);
    static constexpr Engine::Color Gold = Hex(0xFFC83D);
    static constexpr Engine::Color Heart = Hex(0xFF5A72);
    static constexpr Engine::Color Overlay = Hex(0x1B2340, 0.55f);
    // The flat shadow under cards and buttons: ink at 12%.
    static constexpr Engine::Color Shadow = WithAlpha(Ink, 0.12f);

    // The clue strips' own state colours (the clue-strip sprite tinted).
    static constexpr Engine::Color ClueStripEven = Hex(0xD9D9D9);
    static constexpr Engine::Color ClueStripOdd = Hex(0xBBBBBB);
    static constexpr Engine::Color ClueStripSolved = Hex(0x78D2FF);
    static constexpr Engine::Color ClueStripError = Hex(0xFF5252);
    static constexpr Engine::Color ClueStripNoErrors = Hex(0xB0EB4A);
    static constexpr Engine::Color ClueStripHighlighted = Hex(0xFFE31C);

    // Shades of one use each, beside the palette.
    // The tool holder's well, a shade of the backdrop under the white tool buttons.
    static constexpr Engine::Color ToolWell = Hex(0xDCE5F7);
    // A cell a powerup painted, and the cells the error scan and the scatter reveal light up.
    static constexpr Engine::Color PaintedByPowerup = Hex(0x5566B0);
    static constexpr Engine::Color HighlightScan = Hex(0xFFC4BE);
    static constexpr Engine::Color HighlightSpray = Hex(0xC4E8FF);

    // Type: Quicksand Bold for titles, buttons, numbers; Quicksand Medium for text.
    static std::filesystem::path TitleFont() { return Engine::Font::BoldPath(); }
    static std::filesystem::path BodyFont() { return Engine::Font::DefaultPath(); }
    static constexpr int TitleSize = 64;
    static constexpr int HeadingSize = 48;
    static constexpr int ButtonSize = 48;
    static constexpr int CounterSize = 44;
    static constexpr int BodySize = 40;
    static constexpr int CaptionSize = 32;
    // Small counters: a map node's progress and price, a small button's label.
    static constexpr int SmallCounterSize = 36;
    // Clue numbers: this share of a cell's edge, never below MinClueSize.
    static constexpr float ClueSizePerCell = 0.6f;
    static constexpr int MinClueSize = 24;

    // The reference canvas.
    static constexpr float CanvasWidth = 1080, CanvasHeight = 1920;

    // Spacing scale, margins and corner radii.
    static constexpr float Space1 = 8, Space2 = 16, Space3 = 24, Space4 = 32, Space5 = 48, Space6 = 64, Space7 = 96;
    static constexpr float ScreenMargin = 32;  // inside the safe area
    static constexpr float HudGap = 24;        // between HUD items
    static constexpr float PopupPadding = 48;  // inside a popup
    static constexpr float PanelRadius = 48, ButtonRadius = 40, ChipRadius = 48, ClueRadius = 14;

    // Bars, buttons and popups.
    static constexpr float TopBarHeight = 176, BottomBarHeight = 240;
    static constexpr float IconButtonSize = 152, IconGlyphSize = 88;
    static constexpr float ToolButtonWidth = 200, ToolButtonHeight = 176;
    static constexpr float PopupButtonWidth = 600, PopupButtonHeight = 160;
    static constexpr Engine::Vector2 PopupButton{PopupButtonWidth, PopupButtonHeight};
    static constexpr float PopupWidth = 920;
    // The counters' pills under the level's top bar.
    static constexpr float CounterChipHeight = 88;
    // The button sprite's face sits above its lip (4 units of air on top, 28 below): what is on a
    // button is raised by this much to sit on the face's centre.
    static constexpr float ButtonFaceLift = 12;

    // A button's states as the colour-tint transition multiplies them over its role colour.
    static Engine::ColorBlock ButtonStates() {
        Engine::ColorBlock block;
        block.normalColor = Hex(0xFFFFFF);
        block.highlightedColor = Hex(0xF2F2F2);
        block.pressedColor = Hex(0xD9D9D9);
        block.disabledColor = Hex(0xFFFFFF, 0.45f);
        block.fadeDuration = 0.08f;
        return block;
    }

    // The palette by name, as docs/ART.md lists it.
    struct NamedColour {
        std::string_view name;
        Engine::Color color;
    };
    static const std::vector<NamedColour>& Palette();
};

}  // namespace Quintara::Art
