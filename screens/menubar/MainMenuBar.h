#pragma once
#include "presentation/art/UiStyle.h"

namespace Quintara::MenuBar {

class UIMainMenu;

// The menu bar's layout: a white bar along the bottom of the screen, over the maps and under the
// popups, with the campaign buttons this game has: classic (expert in its place on the expert
// map), special, the surprise level and the event.
class MainMenuBar {
public:
    static constexpr float Height = Art::UiStyle::BottomBarHeight;
    static constexpr int SortingOrder = 60;  // over a screen, under its popups (100)

    // Builds a bar in the scene being built (or the active one) unless one exists; it keeps
    // itself across loads from its start. The bar in either case.
    static UIMainMenu& Instantiate();
};

}  // namespace Quintara::MenuBar
