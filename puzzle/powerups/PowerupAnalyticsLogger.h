#pragma once
#include <string>

#include "puzzle/powerups/IPowerupAnalyticsLogger.h"

namespace Quintara::Nonogram {

class NonogramBoard;

// The record of one opening of the powerup carousel, sent as "powerup_selection_closed" when it
// closes. The play time and the painted share are taken when it is made.
class PowerupAnalyticsLogger : public IPowerupAnalyticsLogger {
public:
    // board outlives the record (both belong to the level screen).
    PowerupAnalyticsLogger(const NonogramBoard& board, std::string package);

    // Counts one more powerup in the lifetime total and keeps its name for the event.
    void MarkPowerupAsUsed(PowerupType type) override;
    void MarkPowerupInfoChecked() override { ++timesInfoButtonWasPressed; }
    void LogAnalytics() override;

    double SecondsSinceLevelStarted() const { return secondsSinceLevelStarted; }
    double PaintedCellsPercentage() const { return paintedCelsPercentage; }
    int TimesInfoButtonWasPressed() const { return timesInfoButtonWasPressed; }
    const std::string& UsedPowerupId() const { return usedPowerupId; }

private:
    static double ElapsedSeconds(const NonogramBoard& board);

    const NonogramBoard& nonogramBoard;
    double secondsSinceLevelStarted = 0;
    double paintedCelsPercentage = 0;
    std::string levelId;
    std::string packageId;
    int timesInfoButtonWasPressed = 0;
    std::string usedPowerupId;
};

}  // namespace Quintara::Nonogram
