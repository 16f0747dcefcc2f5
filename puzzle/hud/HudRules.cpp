/*
 * Turns plain game values into what the level bars show, holding no state between calls. Level
 * indices are 0-based throughout and gain their 1 only in the displayed text. CurrentLevelIndex
 * takes the package's own answer first and parses the id only when that answer is negative.
 */
#include "puzzle/hud/HudRules.h"

#include <cctype>
#include <cstdio>

#include "campaigns/PackageResourcesProvider.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Nonogram {

std::string HudRules::TimerText(std::chrono::milliseconds elapsed) {
    // Part seconds are cut, not rounded: 59999 ms shows "00:59". A negative time counts as 0.
    const long long total = elapsed.count() < 0 ? 0 : elapsed.count() / 1000;
    const long long hours = total / 3600;
    const long long minutes = (total / 60) % 60;
    const long long seconds = total % 60;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

std::vector<bool> HudRules::LifeIcons(int maxHealth, int health) {
    std::vector<bool> icons;
    // The list's length follows maxHealth alone, so surplus health adds no icon: maxHealth 3 with
    // health 2 gives true, true, false.
    for (int i = 0; i < maxHealth; ++i) icons.push_back(health >= i + 1);
    return icons;
}

std::string HudRules::LevelNumberText(int levelIndex) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", levelIndex + 1);
    return text;
}

std::optional<int> HudRules::LevelIndexFromId(const std::string& levelId) {
    std::size_t start = levelId.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(levelId[start - 1]))) --start;
    // Six digits at most keep std::stoi inside int's range, so it cannot throw here; an id ending
    // in seven digits gives none.
    if (start == levelId.size() || levelId.size() - start > 6) return std::nullopt;
    const int number = std::stoi(levelId.substr(start));
    // Ids count from 1, so a trailing 0 would otherwise become index -1.
    if (number < 1) return std::nullopt;
    return number - 1;
}

std::optional<int> HudRules::CurrentLevelIndex(const Campaign::PackageResourcesProvider& package) {
    if (!package.CurrentLevelConfig) return std::nullopt;
    const int index = package.GetLevelIndex(package.CurrentLevelConfig->Id);
    if (index >= 0) return index;
    return LevelIndexFromId(package.CurrentLevelConfig->Id);
}

HudRules::ToolBar HudRules::ToolBarState(NonogramToolButtons selected, NonogramGameMode mode) {
    ToolBar bar;
    const bool erase = mode == NonogramGameMode::Erase;
    bar.crossVisible = !erase;
    bar.undoVisible = !erase;
    bar.backingVisible = !erase;
    bar.pencilSelected = selected == NonogramToolButtons::Pencil || erase;
    bar.crossSelected = selected == NonogramToolButtons::Cross && !erase;
    return bar;
}

}  // namespace Quintara::Nonogram
