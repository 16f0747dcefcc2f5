#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "presentation/art/UiStyle.h"

namespace Quintara::Surprise {

class UISurpriseLevelButton;

// The surprise level's scenes: its screen "MapSurpriseLevel" (bundle "map-surprise-level"), the
// end-of-season popup and the how-to popup, and the parts its button shows besides a menu-bar
// button's own.
class SurpriseLevelScenes {
public:
    static void RegisterScenes();

    static void BuildScreen(Engine::Scene& scene);
    static void BuildEndSeasonPopup(Engine::Scene& scene);
    static void BuildHowToPopup(Engine::Scene& scene);

    // The new-feature tag and the countdown box of a button built as a menu-bar button.
    static void AddButtonMarks(UISurpriseLevelButton& button);
    // The button as the classic map shows it: a round button of its own, hidden until the map
    // shows it.
    static UISurpriseLevelButton& BuildMapButton(Engine::GameObject& parent, Engine::Vector2 position);

    // The screen's card and the bottom it keeps clear of (the menu bar).
    static constexpr float TopBarHeight = Art::UiStyle::TopBarHeight;
    static constexpr float BottomClearance = Art::UiStyle::BottomBarHeight;
};

}  // namespace Quintara::Surprise
