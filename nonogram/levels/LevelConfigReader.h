#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Nonogram {

// Reads a level asset from its JSON text:
//   { "Kind": "Classic" | "Expert", "Id": "levelId_…",
//     "Solution": { "width": 3, "height": 2, "values": [true, false, …] },   // row by row
//     "SolutionImage": "…", "Price": 0, "Difficulty": "Easy" | "Hard", "Tutorial": "…",
//     "ColumnClues": [ { "LineCount": 1, "Segments": [ { "PaintedCellCount": 2, "BeginLine": 0, "EndLine": 0 } ] } ],
//     "RowClues": [ … ] }                                                          // expert levels only
// "Kind" defaults to "Classic"; "SolutionImage", "Price", "Difficulty" and "Tutorial" are optional.
// Malformed text, wrong types and every problem of LevelContentCheck throw
// LevelConfigException naming the level (its id, or the source name before the id is known).
class LevelConfigReader {
public:
    LevelConfigReader() = delete;

    static std::shared_ptr<BaseLevelConfig> Read(std::string_view json, const std::string& sourceName);
    static std::shared_ptr<BaseLevelConfig> ReadFile(const std::filesystem::path& path);

    // The same without LevelContentCheck, for the content build, which reports every problem
    // of a level itself. Malformed text and wrong types still throw. Never hand the result
    // to the game unchecked.
    static std::shared_ptr<BaseLevelConfig> ReadUnchecked(std::string_view json, const std::string& sourceName);
    static std::shared_ptr<BaseLevelConfig> ReadFileUnchecked(const std::filesystem::path& path);
};

}  // namespace Quintara::Nonogram
