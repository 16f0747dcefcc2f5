#pragma once

namespace Quintara::LevelSelect {

// The level-select scene ("level-select"/"LevelSelect") and the templates of its rows, tiles
// and fillers.
class LevelSelectScene {
public:
    static constexpr const char* RowTemplate = "LevelSelectRow";
    static constexpr const char* TileTemplate = "LevelSelectTile";
    static constexpr const char* FillerTemplate = "LevelSelectFiller";
    static constexpr int SlotsPerRow = 3;

    static void RegisterScenes();
};

}  // namespace Quintara::LevelSelect
