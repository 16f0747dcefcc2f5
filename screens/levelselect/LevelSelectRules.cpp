/*
 * Turns completion flags, positions, sizes and times into the availability and texts of level
 * tiles, keeping no state between calls; the index found by FirstUncompletedIndex is what
 * Availability compares a position with.
 */
#include "screens/levelselect/LevelSelectRules.h"

#include <cstdio>

namespace Quintara::LevelSelect {

// An empty list also gives -1, which matches no real position.
int LevelSelectRules::FirstUncompletedIndex(const std::vector<bool>& completed) {
    for (size_t i = 0; i < completed.size(); ++i)
        if (!completed[i]) return static_cast<int>(i);
    return -1;
}

// LockedByAd never comes from here. With flags {true, false, false} the first uncompleted index is
// 1, so the results are Completed, Available and Locked.
LevelAvailability LevelSelectRules::Availability(bool completed, int levelIndex, int firstUncompletedIndex) {
    if (completed) return LevelAvailability::Completed;
    return levelIndex == firstUncompletedIndex ? LevelAvailability::Available : LevelAvailability::Locked;
}

std::string LevelSelectRules::LevelNumberText(int levelIndex) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", levelIndex + 1);
    return text;
}

std::string LevelSelectRules::BoardSizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string LevelSelectRules::RecordTimeText(bool hasRecord, int fastestTimeInSeconds) {
    const int total = hasRecord && fastestTimeInSeconds > 0 ? fastestTimeInSeconds : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", total / 60, total % 60);
    return text;
}

std::string LevelSelectRules::ProgressText(int completed, int total) {
    return std::to_string(completed) + "/" + std::to_string(total);
}

std::string LevelSelectRules::LevelTitleKey(const std::string& levelId) {
    static const std::string prefix = "levelId_";
    std::string id = levelId;
    // Cuts the first occurrence, wherever in the id it stands; an id without the prefix is kept
    // whole.
    if (const auto at = id.find(prefix); at != std::string::npos) id.erase(at, prefix.size());
    return id + "LevelNameLocaleKey";
}

}  // namespace Quintara::LevelSelect
