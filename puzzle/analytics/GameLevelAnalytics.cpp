/*
 * Gathers what a level event reports when the event object is made: the board gives the level id,
 * the package turns that id into an index, and LevelRows::Read copies the progress and save-state
 * rows. The getters then derive the event parameters from these fields and fall back to -1, 0 or
 * "null" when the board, package or campaign is missing. The rows are a snapshot, so a caller that
 * wants other rows reported must replace them before Send. Sending the finished event also writes
 * preferences, so it must happen once per finished attempt.
 */
#include "puzzle/analytics/GameLevelAnalytics.h"

#include <algorithm>

#include "analytics/KVAnalytics.h"
#include "analytics/senders/AmplitudeAnalytics.h"
#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "framework/util/TextFormat.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "puzzle/analytics/PackFinished.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/save/NonogramBoardPersistence.h"

namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

namespace {

using Campaign::CampaignType;
using KVKit::AnalyticsParameter;
using KVKit::TextFormat;

// The cast comes before the division so that fractions survive: a count of 1530 gives 1.53, not 1.
// Without a board the time is 0.
double ElapsedSeconds(const Nonogram::NonogramBoard* board) {
    return board ? static_cast<double>(board->ElapsedTime().count()) / 1000.0 : 0.0;
}

}  // namespace

// Without persistence both rows stay empty. Without a board the save-state row keeps its stored
// tile counts.
LevelRows LevelRows::Read(const Nonogram::NonogramBoard* board, const Nonogram::NonogramBoardPersistence* persistence) {
    LevelRows rows;
    if (!persistence) return rows;
    rows.progress = persistence->GetProgress();
    // Copies the row, so the counts written below change only what is reported and not the row
    // held by persistence.
    if (const auto* state = persistence->GetState()) rows.state = *state;
    // The board is walked only when there is a state row to put the counts in; a missing row is
    // not made up from the board.
    if (rows.state && board) {
        int painted = 0, crossed = 0;
        for (int x = 0; x < board->Width(); ++x)
            for (int y = 0; y < board->Height(); ++y) {
                const auto& cell = board->Cell(x, y);
                painted += cell.IsPainted();
                crossed += cell.IsCrossed();
            }
        rows.state->CurrentPaintedTiles = painted;
        rows.state->CurrentCrossedTiles = crossed;
    }
    return rows;
}

// Searches from the end, so only the piece after the last separator is left: "pack_a_07" gives
// "07".
std::string GameLevelAnalytics::ExtractLevelNameItself(const std::string& levelFullName) {
    const auto last = levelFullName.rfind(UNDERLINE_CHAR);
    return last == std::string::npos ? levelFullName : levelFullName.substr(last + 1);
}

// Counts the true values of the solution itself, so the result does not depend on what the player
// has painted.
int GameLevelAnalytics::GetSolutionTotalPaintedTiles(const Nonogram::BaseLevelConfig* level) {
    if (!level) return 0;
    return static_cast<int>(std::count(level->Solution.values.begin(), level->Solution.values.end(), true));
}

std::string GameLevelAnalytics::CampaignTypeName(CampaignType type) {
    switch (type) {
        case CampaignType::Classic:
            return "Classic";
        case CampaignType::Expert:
            return "Expert";
        case CampaignType::Daily:
            return "Daily";
        case CampaignType::Surprise:
            return "Surprise";
        case CampaignType::Special:
            return "Special";
        case CampaignType::Erased:
            return "Erased";
    }
    // The switch has no default, which lets a compiler warn when a new campaign type has no name
    // here. A value outside the listed ones is reported as its number.
    return std::to_string(static_cast<int>(type));
}

// The parameters are moved into the members first, so the body must read the members; the
// moved-from pointers are empty by then.
GameLevelAnalytics::GameLevelAnalytics(std::string gameActivityId, std::shared_ptr<Nonogram::NonogramBoard> levelBoard,
                                       const Nonogram::NonogramBoardPersistence* levelPersistence,
                                       std::shared_ptr<Campaign::PackageResourcesProvider> levelPackage,
                                       std::shared_ptr<Campaign::ICampaignProgression> levelCampaign)
    : guid(std::move(gameActivityId)),
      board(std::move(levelBoard)),
      persistence(levelPersistence),
      package(std::move(levelPackage)),
      campaign(std::move(levelCampaign)) {
    // The id has to be set before the index, which is looked up by it. It comes from the board's
    // level, even when the package points at another current level.
    if (const auto* level = BoardLevel()) levelId = level->Id;
    levelIndex = package ? package->GetLevelIndex(levelId) : -1;
    auto rows = LevelRows::Read(board.get(), persistence);
    levelState = std::move(rows.state);
    levelProgress = std::move(rows.progress);
}

// Returns a pointer without ownership; it must not be kept longer than the board keeps its level
// configuration.
const Nonogram::BaseLevelConfig* GameLevelAnalytics::BoardLevel() const {
    return board ? board->LevelConfig().get() : nullptr;
}

const Nonogram::BaseLevelConfig* GameLevelAnalytics::CurrentLevel() const {
    if (package && package->CurrentLevelConfig) return package->CurrentLevelConfig.get();
    return BoardLevel();
}

int GameLevelAnalytics::PackIndex() const { return package ? GetPackIndex(*package) : -1; }

// Puts pack and level into one number: pack index 2 and level index 7 give "207". Orders stay
// distinct while a pack has at most 100 levels. Without a package both indexes are -1 and the
// result is "-101".
std::string GameLevelAnalytics::LevelOrder() const { return std::to_string(levelIndex + 100 * PackIndex()); }

// Width and height come from the board's level, as in GridSize, while the painted tile total of
// the events comes from CurrentLevel.
std::string GameLevelAnalytics::GridFormat() const {
    const auto* level = BoardLevel();
    return TextFormat::Format(GRID_DATA_FORMAT, level ? level->Width() : 0, level ? level->Height() : 0);
}

int GameLevelAnalytics::GridSize() const {
    const auto* level = BoardLevel();
    return level ? level->Width() * level->Height() : 0;
}

// A level without a progress row counts as never attempted.
int GameLevelAnalytics::AttemptCount() const { return levelProgress ? levelProgress->AttemptCount : 0; }

bool GameLevelAnalytics::IsVip() const { return package && package->IsVip(); }

std::string GameLevelAnalytics::TrackType() const {
    return campaign ? CampaignTypeName(campaign->Type()) : std::string("null");
}

// The level index starts at 0, so in a pack of 20 levels only index 19 gives 1.
int GameLevelAnalytics::IsLastInPack() const {
    return package && levelIndex + 1 == static_cast<int>(package->LevelConfigs().size()) ? 1 : 0;
}

// The cast gives null both for a missing campaign and for one that is not a daily progression, so
// a single test covers the two. Today's level is matched by id, which works even if the campaign
// returns another configuration object.
int GameLevelAnalytics::IsCurrentDaily() const {
    const auto daily = std::dynamic_pointer_cast<Campaign::IDailyCampaignProgression>(campaign);
    if (!daily || daily->Type() != CampaignType::Daily) return 0;
    const auto today = daily->GetLevelConfigOfDateTime(daily->Now());
    return today && today->Id == levelId ? 1 : 0;
}

// The Classic fallback for a missing campaign has no effect on trackFree, which requires a
// campaign. The flag is set only for a classic or expert level whose attempt count is still 0, in
// a package that is not VIP.
void GameLevelStarted::Send() {
    const CampaignType type = campaign ? campaign->Type() : CampaignType::Classic;
    const bool trackFree =
        campaign && (type == CampaignType::Classic || type == CampaignType::Expert) && AttemptCount() == 0 && !IsVip();
    KVAnalytics::Instance().SendEvent(
        "game_level_started",
        {AnalyticsParameter("pack_name", package ? std::optional<std::string>(package->Id) : std::nullopt),
         AnalyticsParameter("pack_order", std::to_string(PackIndex())),
         AnalyticsParameter("level_name", ExtractLevelNameItself(levelId)),
         AnalyticsParameter("level_order", LevelOrder()), AnalyticsParameter("level_order_in_pack", levelIndex),
         AnalyticsParameter("grid_format", GridFormat()), AnalyticsParameter("grid_size", GridSize()),
         AnalyticsParameter("painted_tile_size", GetSolutionTotalPaintedTiles(CurrentLevel())),
         AnalyticsParameter("game_activity_id", guid), AnalyticsParameter("level_started_count", AttemptCount()),
         AnalyticsParameter("is_first_time_in_track_free", trackFree ? 1 : 0),
         AnalyticsParameter("track_type", TrackType()), AnalyticsParameter("is_vip", IsVip()),
         AnalyticsParameter("is_current_daily", IsCurrentDaily()),
         AnalyticsParameter("is_last_in_pack", IsLastInPack())},
        AmplitudeAnalytics::PLATFORM());
}

std::string GameLevelFinished::LevelFinishedCountKeyOf(const std::string& id) {
    return TextFormat::Format(LevelFinishedCountKey, id);
}

// Each call raises the stored counter, whether the level was won or not, so calling it twice for
// one attempt counts that attempt twice.
void GameLevelFinished::Send(int reward, const std::vector<std::shared_ptr<Nonogram::PowerupConfig>>& powerUpUsed,
                             int gotFocusAmount, int rewardedAdWatchedCount, bool skipped, bool wasRestart,
                             bool wasFinished) {
    // The progress row must already include this attempt: a win with a count of 1 is the first,
    // and a win with a count of 2 is not.
    const bool firstTime = wasFinished && AttemptCount() == 1;
    if (levelIndex == 0 && firstTime && package) PackFinished::RegisterPackStartDate(*package);
    const std::string countKey = LevelFinishedCountKeyOf(levelId);
    // Adds this finish before sending, so the first event of a level reports 1 and not 0.
    const int finishedCount = Persistence::KVPlayerPrefs::Get<int>(countKey, 0) + 1;
    Persistence::KVPlayerPrefs::Set<int>(countKey, finishedCount);

    int softCurrencyUsed = 0;
    int randomLine = 0, chooseLine = 0, errorScan = 0, scatterReveal = 0;
    // Sums the price of each powerup used and counts it by type. Two random lines at 50 and one
    // error scan at 30 give 130 spent, with counters 2 and 1. Null entries are skipped, and a type
    // without a case would still add its price.
    for (const auto& powerup : powerUpUsed) {
        if (!powerup) continue;
        softCurrencyUsed += powerup->Price();
        switch (powerup->Type) {
            case Nonogram::PowerupType::RandomLine:
                ++randomLine;
                break;
            case Nonogram::PowerupType::ChooseLine:
                ++chooseLine;
                break;
            case Nonogram::PowerupType::ErrorScan:
                ++errorScan;
                break;
            case Nonogram::PowerupType::ScatterReveal:
                ++scatterReveal;
                break;
        }
    }
    // A row without a record time (never won, or only skipped) has no best time to report.
    const int bestSeconds = levelProgress && levelProgress->HasRecordTime() ? levelProgress->FastestTimeInSeconds : 0;
    // A missing save-state row becomes a default one, so the event still carries all its tile and
    // zoom parameters.
    const Persistence::LevelSaveStateDao state = levelState.value_or(Persistence::LevelSaveStateDao{});
    KVAnalytics::Instance().SendEvent(
        "game_level_finished",
        {AnalyticsParameter("pack_name", package ? std::optional<std::string>(package->Id) : std::nullopt),
         AnalyticsParameter("pack_order", PackIndex()),
         AnalyticsParameter("level_name", ExtractLevelNameItself(levelId)),
         AnalyticsParameter("level_order", LevelOrder()),
         AnalyticsParameter("level_order_in_pack", levelIndex),
         AnalyticsParameter("grid_format", GridFormat()),
         AnalyticsParameter("grid_size", GridSize()),
         AnalyticsParameter("painted_tile_size", GetSolutionTotalPaintedTiles(CurrentLevel())),
         AnalyticsParameter("game_activity_id", guid),
         AnalyticsParameter("level_started_count", AttemptCount()),
         AnalyticsParameter("level_finished_count", finishedCount),
         AnalyticsParameter("is_first_time_in_progression", firstTime ? 1 : 0),
         AnalyticsParameter("is_vip", IsVip()),
         AnalyticsParameter("track_type", TrackType()),
         AnalyticsParameter("is_last_in_pack", IsLastInPack()),
         AnalyticsParameter("is_current_daily", IsCurrentDaily()),
         AnalyticsParameter("seconds_played", TextFormat::Format(DECIMAL_FORMAT, ElapsedSeconds(board.get()))),
         AnalyticsParameter("best_seconds_played", TextFormat::Format(DECIMAL_FORMAT, bestSeconds)),
         AnalyticsParameter("softcurrency_earned", reward),
         AnalyticsParameter("softcurrency_used", softCurrencyUsed),
         AnalyticsParameter("inserted_xtile_count", state.CurrentCrossedTiles),
         AnalyticsParameter("xtile_finished", state.TotalCrossedTiles),
         AnalyticsParameter("inserted_painted_tiles_count", state.CurrentPaintedTiles),
         AnalyticsParameter("painted_tiles_finished", state.TotalPaintedTiles),
         AnalyticsParameter("suspended_activity_count", gotFocusAmount),
         AnalyticsParameter("pu_random_line_count", randomLine),
         AnalyticsParameter("pu_choose_line_count", chooseLine),
         AnalyticsParameter("pu_error_scan_count", errorScan),
         AnalyticsParameter("pu_scatter_reveal_count", scatterReveal),
         AnalyticsParameter("pu_lvl_skipped", skipped ? 1 : 0),
         AnalyticsParameter("rewarded_ads_count", rewardedAdWatchedCount),
         AnalyticsParameter("zoom_count", state.ZoomChanges),
         AnalyticsParameter("level_cleared_count", wasRestart ? 1 : 0)},
        AmplitudeAnalytics::PLATFORM());
}

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
