#pragma once
#include <string>
#include <vector>

namespace Quintara::LevelSelect {

// The availability of one level on the level-select screen.
enum class LevelAvailability { Completed = 0, Available = 1, Locked = 2, LockedByAd = 3 };

// The plain rules of the level-select screen, apart from its scene objects.
struct LevelSelectRules {
    LevelSelectRules() = delete;

    // The first level, in order, that is not completed; -1 when every level is.
    static int FirstUncompletedIndex(const std::vector<bool>& completed);
    // A completed level is Completed; the first uncompleted level of the package is Available (so
    // a level completed out of order never locks the rest); every other level is Locked.
    static LevelAvailability Availability(bool completed, int levelIndex, int firstUncompletedIndex);
    // The tile's number: position + 1, at least two digits ("01").
    static std::string LevelNumberText(int levelIndex);
    // "<width>x<height>".
    static std::string BoardSizeText(int width, int height);
    // "mm:ss" of a record in seconds, whole minutes past the hour counted on ("62:05"); "00:00"
    // without a record (or for a negative one).
    static std::string RecordTimeText(bool hasRecord, int fastestTimeInSeconds);
    // "<completed>/<total>".
    static std::string ProgressText(int completed, int total);
    // The title key of a completed level: its id without the level prefix, then the level-name suffix
    // (the package's texts hold it).
    static std::string LevelTitleKey(const std::string& levelId);
};

}  // namespace Quintara::LevelSelect
