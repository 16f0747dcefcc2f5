/*
 * Reports the start and the end of one attempt at a level, each time sending the older event first
 * and then building its GameLevelAnalytics counterpart from the same board, persistence, package
 * and campaign. The game activity id goes only into the counterpart, so it is what links an
 * attempt's start to its end. For a completed level, KeepRowsBeforeCompletion must run before the
 * completion is recorded and SendGameFinishedAnalytics after it. A signal listener notes a skipped
 * tutorial in the meantime, for the finished event.
 */
#include "puzzle/analytics/NonogramAnalytics.h"

#include <random>

#include "analytics/KVAnalytics.h"
#include "analytics/QuintaraDefaultAnalyticsSystems.h"
#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "framework/util/TextFormat.h"
#include "puzzle/analytics/LevelOrderProperties.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/save/NonogramBoardPersistence.h"
#include "nonogram/signals/SkippedTutorialSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Analytics {

namespace {

using Campaign::CampaignType;
using KVKit::AnalyticsParameter;
using KVKit::TextFormat;
using QuintaraAmplitudeAnalytics::GameLevelAnalytics;
using QuintaraAmplitudeAnalytics::LevelRows;

// Gives the first match, or -1 when the id is absent; callers rely on -1 to try the next list, or
// to get 0 after adding one.
int IndexIn(const std::vector<std::string>& ids, const std::string& id) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

// Any mode other than Erase is reported as "Default", including one added later.
const char* GameModeName(Nonogram::NonogramGameMode mode) {
    return mode == Nonogram::NonogramGameMode::Erase ? "Erase" : "Default";
}

}  // namespace

NonogramAnalytics::NonogramAnalytics(std::shared_ptr<Nonogram::NonogramBoard> levelBoard,
                                     Nonogram::NonogramBoardPersistence* levelPersistence,
                                     std::shared_ptr<Campaign::PackageResourcesProvider> levelPackage,
                                     std::shared_ptr<Campaign::ICampaignProgression> levelCampaign)
    : board_(std::move(levelBoard)),
      persistence_(levelPersistence),
      package_(std::move(levelPackage)),
      campaign_(std::move(levelCampaign)) {
    // The listener captures this, so the subscription has to end before the object does; the
    // destructor sees to that through Dispose. Without a dispatcher the skipped flag simply stays
    // false.
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        tutorialSkipped_ = dispatcher->AddScopedListener<Nonogram::SkippedTutorialSignal>(
            [this](const Nonogram::SkippedTutorialSignal* signal) { OnTutorialSkipped(signal); });
}

NonogramAnalytics::~NonogramAnalytics() { Dispose(); }

// Stops listening but keeps the flag, so a skip noted earlier is still reported by a later
// finished event.
void NonogramAnalytics::Dispose() { tutorialSkipped_.Unsubscribe(); }

void NonogramAnalytics::OnTutorialSkipped(const Nonogram::SkippedTutorialSignal*) { skippedTutorial_ = true; }

std::string NonogramAnalytics::NewGuid() {
    // Each thread has its own generator, seeded on first use, so calls from several threads need
    // no lock.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // Version 4, variant 1: the standard form of a random GUID.
    const unsigned long long a = (random() & 0xFFFFFFFFFFFF0FFFULL) | 0x4000ULL;
    // The mask clears the top two bits and the OR sets them to binary 10, so the fourth group
    // starts with 8, 9, a or b. Together with the version digit, six of the 128 bits are fixed.
    const unsigned long long b = (random() & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    // 32 hexadecimal digits, 4 hyphens and the terminating null make 37 characters.
    char text[37];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFFF,
                  b >> 48, b & 0xFFFFFFFFFFFFULL);
    return text;
}

// The result is never a surprise campaign: it is the given campaign, the package's owner, or null
// when a surprise level has no package or no other owner. Code that must know whether the level
// was a surprise has to look at campaign_ itself, as the started event does for "is_random".
std::shared_ptr<Campaign::ICampaignProgression> NonogramAnalytics::ActualCampaign() const {
    if (!campaign_ || campaign_->Type() != CampaignType::Surprise) return campaign_;
    // A surprise level is taken from a package of another campaign, which owns the package.
    auto owner = package_ ? package_->CampaignProgression() : nullptr;
    return owner && owner->Type() != CampaignType::Surprise ? owner : nullptr;
}

// The package's current level wins over the board's, so the id, index and tile objective in the
// events follow the package when it has one set.
const Nonogram::BaseLevelConfig* NonogramAnalytics::CurrentLevel() const {
    if (package_ && package_->CurrentLevelConfig) return package_->CurrentLevelConfig.get();
    return board_ ? board_->LevelConfig().get() : nullptr;
}

std::string NonogramAnalytics::CurrentLevelId() const {
    const auto* level = CurrentLevel();
    return level ? level->Id : std::string();
}

int NonogramAnalytics::CurrentLevelIndex() const { return package_ ? package_->GetLevelIndex(CurrentLevelId()) : -1; }

int NonogramAnalytics::GetSolutionTotalPaintedTiles() {
    // A value of -1 means not counted yet. The count is kept from the first call on, so it does
    // not follow a later change of level; a missing level is kept as 0.
    if (solutionTileCount_ < 0) solutionTileCount_ = GameLevelAnalytics::GetSolutionTotalPaintedTiles(CurrentLevel());
    return solutionTileCount_;
}

std::string NonogramAnalytics::GridSize() const {
    return TextFormat::Format(GameLevelAnalytics::GRID_DATA_FORMAT, board_ ? board_->Width() : 0,
                              board_ ? board_->Height() : 0);
}

// For example, the third package on the classic path gives "002", the fifth extra classic package
// "104" and the first expert package "200".
std::optional<std::string> NonogramAnalytics::GetPackPosition() const {
    const auto actual = ActualCampaign();
    const auto config = actual ? actual->CampaignConfig() : nullptr;
    if (!config || !package_) return std::nullopt;
    // The path is searched before the extra packages, so a package listed in both takes its path
    // index.
    int index = IndexIn(config->CampaignPackageIds, package_->Id);
    const bool extra = index < 0;
    if (extra) index = IndexIn(config->ExtraPackageIds, package_->Id);
    if (index < 0) return std::nullopt;
    int digit = 0;
    switch (actual->Type()) {
        case CampaignType::Classic:
            // Only the classic campaign has a digit of its own for extra packages; the other types
            // use the same digit for both lists.
            digit = extra ? 1 : 0;
            break;
        case CampaignType::Expert:
            digit = 2;
            break;
        case CampaignType::Daily:
            digit = 3;
            break;
        case CampaignType::Special:
            digit = 4;
            break;
        case CampaignType::Erased:
            digit = 5;
            break;
        default:
            return std::nullopt;
    }
    return TextFormat::Format("{0}{1:D2}", digit, index);
}

// Goes by the actual campaign, so a surprise level taken from a daily package still reports its
// date. Other campaigns give nothing.
std::optional<std::string> NonogramAnalytics::DailyDate() const {
    const auto actual = ActualCampaign();
    if (!actual || actual->Type() != CampaignType::Daily || !package_) return std::nullopt;
    return TextFormat::Format("{0:yyyy-MM-dd}", package_->GetDailyDate(CurrentLevelIndex(), *actual));
}

// The third package on the path, at level index 4 with id "levelId_07", gives "3|", the package
// id, then "|07|5".
void NonogramAnalytics::SetGameLevelUserProperty() {
    int order = 0;
    const auto actual = ActualCampaign();
    if (const auto config = actual ? actual->CampaignConfig() : nullptr; config && package_) {
        int index = IndexIn(config->CampaignPackageIds, package_->Id);
        if (index < 0) index = IndexIn(config->ExtraPackageIds, package_->Id);
        // An index of -1, for a package in neither list, becomes 0 here, the same value as without
        // a campaign or package.
        order = index + 1;
    }
    std::string level = CurrentLevelId();
    const std::string prefix = "levelId_";
    // Removes every occurrence. After an erase the rest of the text has moved up to the same
    // position, so the search goes on from there and not past it.
    for (auto at = level.find(prefix); at != std::string::npos; at = level.find(prefix, at))
        level.erase(at, prefix.size());
    KVAnalytics::Instance().SetUserProperty(
        GameLevelProperty, TextFormat::Format("{0}|{1}|{2}|{3}", order, package_ ? package_->Id : std::string(), level,
                                              CurrentLevelIndex() + 1));
}

// Reads the rows at the moment of the call, so the attempt number is whatever the progress row
// holds then.
void NonogramAnalytics::SendGameStartedAnalytics(const std::string& guid, bool isRestart) {
    const auto rows = LevelRows::Read(board_.get(), persistence_);
    const int attempts = rows.progress ? rows.progress->AttemptCount : 0;
    // A level without a progress row counts as a first time, and so does one that was attempted
    // but never completed.
    const bool firstTime = !(rows.progress && rows.progress->Completed);
    KVAnalytics::Instance().SendEvent(
        GameLevelStarted,
        {AnalyticsParameter("level_order", TextFormat::Format("{0:D3}", CurrentLevelIndex())),
         AnalyticsParameter("pack_order", GetPackPosition()), AnalyticsParameter("attempt", attempts),
         AnalyticsParameter("pack_name", package_ ? std::optional<std::string>(package_->Id) : std::nullopt),
         AnalyticsParameter("level_uid", CurrentLevelId()), AnalyticsParameter("is_restart", isRestart),
         AnalyticsParameter("is_first_time", firstTime), AnalyticsParameter("daily_isDaily", DailyDate()),
         AnalyticsParameter("is_random", campaign_ && campaign_->Type() == CampaignType::Surprise),
         AnalyticsParameter("grid_size", GridSize()),
         AnalyticsParameter("tile_objective", GetSolutionTotalPaintedTiles())},
        QuintaraDefaultAnalyticsSystems::DefaultSystems());
    // The counterpart gets campaign_ and not the actual campaign, so a surprise level has
    // "Surprise" as its track type there.
    QuintaraAmplitudeAnalytics::GameLevelStarted(guid, board_, persistence_, package_, campaign_).Send();
}

// The tile counts are taken from the board now, so later changes to the board do not reach the
// kept rows. They are not cleared by sending, so a further finish from this object reports them
// again unless this is called anew.
void NonogramAnalytics::KeepRowsBeforeCompletion() { keptRows_ = LevelRows::Read(board_.get(), persistence_); }

void NonogramAnalytics::SendGameFinishedAnalytics(
    Nonogram::NonogramGameMode nonogramGameMode, const std::string& guid, int levelFinishedReward,
    const std::vector<std::shared_ptr<Nonogram::PowerupConfig>>& powerupUsed, int gotFocusAmount,
    int rewardedAdWatchedCount, bool levelFinished, bool skipped, bool wasRestart) {
    const auto* boardLevel = board_ ? board_->LevelConfig().get() : nullptr;
    // The level-order properties are set before either finished event goes out, and are left alone
    // when the package or the board's level is missing.
    if (package_ && boardLevel) {
        QuintaraAmplitudeAnalytics::MaxLevelOrderUnlocked::Send(*package_, *boardLevel);
        QuintaraAmplitudeAnalytics::CurrentLevelOrder::Send(*package_, *boardLevel);
    }
    // Without kept rows, as when an attempt ends with no completion to record, the current rows
    // are read instead.
    const LevelRows rows = keptRows_ ? *keptRows_ : LevelRows::Read(board_.get(), persistence_);
    // Defaults stand in for missing rows so that all parameters can be filled. "is_new_best" also
    // checks that a progress row exists, so the default time is never taken for a record: with a
    // kept best of 80, a time of 75.2 is a new best.
    const auto progress = rows.progress.value_or(Persistence::LevelProgressDao{});
    const auto state = rows.state.value_or(Persistence::LevelSaveStateDao{});
    const double seconds = board_ ? static_cast<double>(board_->ElapsedTime().count()) / 1000.0 : 0.0;
    const auto config = package_ ? package_->PackageConfig() : nullptr;
    // Only the first dependent bundle is reported; the emptiness test must come first, because
    // front() on an empty list is undefined.
    const std::optional<std::string> dlc = config && !config->DependentAssetBundles.empty()
                                               ? std::optional(config->DependentAssetBundles.front())
                                               : std::nullopt;
    KVAnalytics::Instance().SendEvent(
        GameLevelFinished,
        {AnalyticsParameter("game_level_id", TextFormat::Format("{0:D3}", CurrentLevelIndex())),
         AnalyticsParameter("pack_number", GetPackPosition()),
         AnalyticsParameter("game_level_type", package_ ? std::optional<std::string>(package_->Id) : std::nullopt),
         AnalyticsParameter("game_level_uid", CurrentLevelId()),
         AnalyticsParameter("attempt", progress.AttemptCount),
         AnalyticsParameter("dlc_id", dlc),
         AnalyticsParameter("did_win", levelFinished),
         AnalyticsParameter("is_new_best", rows.progress && seconds < progress.FastestTimeInSeconds),
         AnalyticsParameter("is_first_time", !progress.Completed),
         AnalyticsParameter("seconds_used", seconds),
         AnalyticsParameter("tips_used", state.PowerupsUsed),
         AnalyticsParameter("did_quit", !levelFinished),
         AnalyticsParameter("did_skip_tutorial", skippedTutorial_),
         AnalyticsParameter("grid_size", GridSize()),
         AnalyticsParameter("daily_isDaily", DailyDate()),
         AnalyticsParameter("zoom_changes", state.ZoomChanges),
         AnalyticsParameter("x_used", state.CurrentCrossedTiles),
         AnalyticsParameter("x_total", state.TotalCrossedTiles),
         AnalyticsParameter("painted_tiles", state.CurrentPaintedTiles),
         AnalyticsParameter("painted_total", state.TotalPaintedTiles),
         AnalyticsParameter("tile_objective", GetSolutionTotalPaintedTiles()),
         AnalyticsParameter("tool_change", state.ToolChangesCount),
         AnalyticsParameter("mistakes", state.Mistakes),
         AnalyticsParameter("skipped_level", skipped ? 1 : 0),
         AnalyticsParameter("nonogram_game_mode", GameModeName(nonogramGameMode))},
        QuintaraDefaultAnalyticsSystems::DefaultSystems());
    // The constructor reads both rows again, so its attempt count and best time are those after
    // the completion, unlike the older event above, which uses the kept progress.
    QuintaraAmplitudeAnalytics::GameLevelFinished finished(guid, board_, persistence_, package_, campaign_);
    // Its best time is the row's after the completion; the counters are those the attempt left.
    if (keptRows_) finished.levelState = keptRows_->state;
    finished.Send(levelFinishedReward, powerupUsed, gotFocusAmount, rewardedAdWatchedCount, skipped, wasRestart,
                  levelFinished);
}

}  // namespace Quintara::Analytics
