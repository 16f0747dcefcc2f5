#pragma once
#include <string_view>
#include <vector>

namespace Quintara::Art {

// The names of the UI sprites (assets/ui/sprites.json, docs/ART.md). Code names a sprite through
// these, never as a loose literal: a test checks that the build made every one of them.
struct UiSpriteNames {
    UiSpriteNames() = delete;

    // Glyphs, white, tinted by the scene.
    static constexpr std::string_view IconPencil = "icon-pencil";
    static constexpr std::string_view IconCross = "icon-cross";
    static constexpr std::string_view IconUndo = "icon-undo";
    static constexpr std::string_view IconZoomIn = "icon-zoom-in";
    static constexpr std::string_view IconZoomOut = "icon-zoom-out";
    static constexpr std::string_view IconPause = "icon-pause";
    static constexpr std::string_view IconHelp = "icon-help";
    static constexpr std::string_view IconLock = "icon-lock";

    // Full colour.
    static constexpr std::string_view LifeFull = "life-full";
    static constexpr std::string_view LifeEmpty = "life-empty";
    static constexpr std::string_view Coin = "coin";
    static constexpr std::string_view Star = "star";

    // Sliced backings, white, tinted by the scene.
    static constexpr std::string_view Panel = "panel";
    static constexpr std::string_view Button = "button";
    static constexpr std::string_view Chip = "chip";
    static constexpr std::string_view ClueStrip = "clue-strip";

    // Every name above.
    static const std::vector<std::string_view>& All();
};

}  // namespace Quintara::Art
