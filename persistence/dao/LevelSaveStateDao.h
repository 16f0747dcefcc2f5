/*
 * Holds one level's unfinished board in memory, next to the fixed names needed to find the same
 * data in the older format. The instance fields are mapped to columns by Table(), while the string
 * constants are not. A default-constructed row has zero in its numeric fields and empty texts, so
 * Id must be set before it can stand for a level.
 */
#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// One row per level with an unfinished board.
class LevelSaveStateDao {
public:
    // Names under which the previous app generation stored a level's saved state.
    static constexpr const char* filePrefix = "savedState-";
    static constexpr const char* fileExtension = ".json";
    static constexpr const char* expertLevelSuffix = "_Expert";
    // Keep these spellings exactly, mixed styles such as xTotal and tips_used included, because
    // they must match data already stored.
    static constexpr const char* currentStatistics = "currentStatistics";
    static constexpr const char* classic = "classic";
    static constexpr const char* expert = "expert";
    static constexpr const char* zoomChanges = "zoomChanges";
    static constexpr const char* paintedTiles = "paintedTiles";
    static constexpr const char* paintedTotal = "paintedTotal";
    static constexpr const char* tilesFromSolution = "tilesFromSolution";
    static constexpr const char* xTotal = "xTotal";
    static constexpr const char* xUsed = "xUsed";
    static constexpr const char* toolChange = "toolChange";
    static constexpr const char* analytics = "analytics";
    static constexpr const char* tips_used = "tips_used";
    static constexpr const char* time = "time";
    static constexpr const char* grid = "grid";

    std::string Id;
    int ZoomChanges = 0;
    int CurrentPaintedTiles = 0;
    int TotalPaintedTiles = 0;
    int TilesFromSolution = 0;
    int TotalCrossedTiles = 0;
    int CurrentCrossedTiles = 0;
    int ToolChangesCount = 0;
    int PowerupsUsed = 0;
    float PlaytimeInSeconds = 0;
    // Held as a float, unlike the other counters.
    float UndosUsed = 0;
    std::string GridState;
    int Mistakes = 0;
    int Health = 0;

    static const TableInfo& Table();
};

}  // namespace Quintara::Persistence
