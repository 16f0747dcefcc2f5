/*
 * Collects what happens during one opening of the powerup carousel and sends it as a single event.
 * The constructor takes a snapshot of the play time, the painted share and the level id, so later
 * board changes don't alter them. The marking methods then add to the record, and LogAnalytics
 * reads the board's clock once more to get the time spent open.
 */
#include "puzzle/powerups/PowerupAnalyticsLogger.h"

#include <optional>

#include "analytics/AnalyticsEvent.h"
#include "analytics/KVAnalytics.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "nonogram/board/NonogramBoard.h"
#include "puzzle/powerups/PowerupTypeInfo.h"

namespace Quintara::Nonogram {

PowerupAnalyticsLogger::PowerupAnalyticsLogger(const NonogramBoard& board, std::string package)
    : nonogramBoard(board), packageId(std::move(package)) {
    secondsSinceLevelStarted = ElapsedSeconds(board);
    int touched = 0;
    // Each comparison adds 1 for a cell in any state but Blank. With 25 such cells on a 10 by 10
    // board the share is 0.25, a fraction rather than a percentage.
    for (int x = 0; x < board.Width(); ++x)
        for (int y = 0; y < board.Height(); ++y) touched += board.Cell(x, y).State() != NonogramCellState::Blank;
    const int cells = board.Width() * board.Height();
    // A board without cells gives 0 instead of dividing by zero.
    paintedCelsPercentage = cells > 0 ? static_cast<double>(touched) / cells : 0.0;
    if (board.LevelConfig()) levelId = board.LevelConfig()->Id;
}

double PowerupAnalyticsLogger::ElapsedSeconds(const NonogramBoard& board) {
    return std::chrono::duration<double>(board.ElapsedTime()).count();
}

void PowerupAnalyticsLogger::MarkPowerupAsUsed(PowerupType type) {
    // A later use replaces the earlier name, while the total is reported for each call. The lookup
    // throws for a type that has no name.
    usedPowerupId = PowerupTypeInfo::Names().at(type);
    Analytics::QuintaraAmplitudeAnalytics::TotalPowerUpsUsed::Report();
}

void PowerupAnalyticsLogger::LogAnalytics() {
    // An opening that ended without a powerup sends no value instead of an empty name.
    const std::optional<std::string> powerup =
        usedPowerupId.empty() ? std::nullopt : std::optional<std::string>(usedPowerupId);
    // Opened at 40 seconds of play and logged at 55, the event carries 40 as the time since the
    // start and 15 as the time open.
    Analytics::KVAnalytics::Instance().SendEvent(
        std::string(Analytics::ToString(Analytics::AnalyticsEvent::powerup_selection_closed)),
        {KVKit::AnalyticsParameter("powerup_info_count", timesInfoButtonWasPressed),
         KVKit::AnalyticsParameter("time_opened", ElapsedSeconds(nonogramBoard) - secondsSinceLevelStarted),
         KVKit::AnalyticsParameter("powerup_id", powerup),
         KVKit::AnalyticsParameter("time_since_lvl_start", secondsSinceLevelStarted),
         KVKit::AnalyticsParameter("level_uid", levelId), KVKit::AnalyticsParameter("pack_id", packageId),
         KVKit::AnalyticsParameter("lvl_pct_painted", paintedCelsPercentage)});
}

}  // namespace Quintara::Nonogram
