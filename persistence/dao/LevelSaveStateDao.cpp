/*
 * Maps a saved board to its table: the text Id is the key, followed by the counters, the times,
 * the grid text and the mistake and health values. Nothing here reads or writes rows; it only
 * supplies the description.
 */
#include "persistence/dao/LevelSaveStateDao.h"

namespace Quintara::Persistence {

const TableInfo& LevelSaveStateDao::Table() {
    using R = LevelSaveStateDao;
    // Built on the first call and shared afterwards; C++ makes this initialisation thread-safe. A
    // field left out of this chain would not be part of the mapping, so a new one needs both a
    // member and a Column line.
    static const auto table = Persistence::Table<R>("LevelSaveStateDao", "Quintara::Persistence::LevelSaveStateDao")
                                  .PrimaryKey("Id", &R::Id)
                                  .Column("ZoomChanges", &R::ZoomChanges)
                                  .Column("CurrentPaintedTiles", &R::CurrentPaintedTiles)
                                  .Column("TotalPaintedTiles", &R::TotalPaintedTiles)
                                  .Column("TilesFromSolution", &R::TilesFromSolution)
                                  .Column("TotalCrossedTiles", &R::TotalCrossedTiles)
                                  .Column("CurrentCrossedTiles", &R::CurrentCrossedTiles)
                                  .Column("ToolChangesCount", &R::ToolChangesCount)
                                  .Column("PowerupsUsed", &R::PowerupsUsed)
                                  .Column("PlaytimeInSeconds", &R::PlaytimeInSeconds)
                                  .Column("UndosUsed", &R::UndosUsed)
                                  .Column("GridState", &R::GridState)
                                  .Column("Mistakes", &R::Mistakes)
                                  .Column("Health", &R::Health);
    return table;
}

}  // namespace Quintara::Persistence
