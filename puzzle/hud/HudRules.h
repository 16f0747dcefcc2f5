#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "nonogram/board/NonogramToolButtons.h"
#include "nonogram/levels/NonogramGameMode.h"

namespace Quintara::Campaign {
class PackageResourcesProvider;
}

namespace Quintara::Nonogram {

// The level bars' pure rules: what the timer, the life icons, the tools and the title show.
struct HudRules {
    // The play time as minutes and seconds ("07:05"); from 60 minutes on the hours are shown in
    // front ("1:02:03") instead of the minutes wrapping.
    static std::string TimerText(std::chrono::milliseconds elapsed);

    // Icon i (from 0) is full while the health is at least i + 1.
    static std::vector<bool> LifeIcons(int maxHealth, int health);

    // The level number as the title shows it: at least two digits ("07", "12", "105").
    static std::string LevelNumberText(int levelIndex);
    // The number a level id ends in ("levelId_7" -> 6 as a 0-based index); none without one.
    static std::optional<int> LevelIndexFromId(const std::string& levelId);
    // The current level's position in its package's levels; a package whose levels are not
    // loaded (a level opened on its own) falls back to the number its id ends in.
    static std::optional<int> CurrentLevelIndex(const Campaign::PackageResourcesProvider& package);

    struct ToolBar {
        bool pencilSelected = false;
        bool crossSelected = false;
        bool crossVisible = true;
        bool undoVisible = true;
        bool backingVisible = true;
    };
    // The tool bar for the selected tool; the erase mode has neither the cross nor undo, and no
    // tool backing.
    static ToolBar ToolBarState(NonogramToolButtons selected, NonogramGameMode mode);
};

}  // namespace Quintara::Nonogram
