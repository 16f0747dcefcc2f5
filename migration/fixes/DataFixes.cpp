/*
 * Repairs saved progress and credits that earlier generations left wrong, and remembers in the
 * player preferences that a repair was done. The daily repairs find their levels through the daily
 * campaign, change or delete database rows, and store their flag or date last, so a failure on the
 * way leaves the repair to be tried again. Order matters between them: the deletion of
 * never-played days selects rows by their daily type and spares those with a record time, so it
 * relies on the type repair and on the time of 0 that the July repair writes.
 */
#include "migration/fixes/DataFixes.h"

#include <chrono>
#include <set>
#include <stdexcept>

#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/CreditsReasons.h"
#include "economy/softcurrency/CreditsNames.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/time/DateTime.h"
#include "migration/legacy/JsonHelper.h"
#include "migration/legacy/LegacyDatabaseFiles.h"
#include "migration/parser/RowMigrations.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "startup/services/GameServices.h"

namespace Quintara::Migration {
namespace {

using Persistence::KVPlayerPrefs;
using Persistence::LevelProgressDao;

// Throws where the July repair below returns quietly. Inside a coroutine the exception ends up in
// the task, so callers see a failed task and the repair's flag stays unset.
std::shared_ptr<Campaign::IDailyCampaignProgression> DailyCampaign() {
    auto daily = ServiceLocator::GameServices::GetService<Campaign::IDailyCampaignProgression>();
    if (!daily) throw KVKit::InvalidOperationException("No daily campaign progression is registered.");
    return daily;
}

// A day count makes adding days roll over months and years: 31 January 2018 plus one day is 1
// February. The time of day is dropped.
std::chrono::sys_days Day(const KVKit::DateTime& date) {
    return std::chrono::year_month_day{std::chrono::year(date.Year),
                                       std::chrono::month(static_cast<unsigned>(date.Month)),
                                       std::chrono::day(static_cast<unsigned>(date.Day))};
}

// The way back from Day; only the date and the kind are set, the time fields keep their defaults.
KVKit::DateTime FromDay(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd(day);
    KVKit::DateTime date;
    date.Year = static_cast<int>(ymd.year());
    date.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    date.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    date.Kind = KVKit::DateTimeKind::Utc;
    return date;
}

// Deletes the rows of both tables whose id is listed, the ids bound as parameters.
void DeleteLevels(const Database& database, const std::vector<std::string>& ids) {
    // With nothing to delete no statement is sent, so callers may pass an empty list or a null
    // database.
    if (!database || ids.empty()) return;
    std::string placeholders;
    std::vector<Persistence::SqlValue> args;
    for (const auto& id : ids) {
        // Three ids give "?,?,?", one mark for each entry in args and in the same order.
        placeholders += placeholders.empty() ? "?" : ",?";
        args.emplace_back(id);
    }
    // The same ids go to both tables, so a deleted level does not leave its saved board behind.
    for (const auto* table : {&LevelProgressDao::Table(), &Persistence::LevelSaveStateDao::Table()})
        database->ExecuteQuery("DELETE FROM " + Persistence::TableInfo::Quote(table->Name()) + " WHERE " +
                                   Persistence::TableInfo::Quote("Id") + " IN (" + placeholders + ")",
                               "{0}", args);
}

}  // namespace

// Collects the level ids of the daily packages and stores the matching rows again as Daily. A
// missing campaign or database throws before the flag is set, so the next call tries again.
KVKit::Task<void> LevelProgressDaoMigration::FixDailyLevelsProgressDaoType() {
    if (KVPlayerPrefs::Get<bool>(DailyLevelTypeFixKey, false)) co_return;
    const auto daily = DailyCampaign();
    auto database = ServiceLocator::GameServices::GetService<Persistence::IDatabase>();
    if (!database) throw KVKit::InvalidOperationException("No game database is registered.");
    const auto rows = database->GetTable<LevelProgressDao>();
    std::set<std::string> dailyIds;
    if (const auto config = daily->CampaignConfig())
        for (const auto& packageId : config->CampaignPackageIds)
            if (const auto package = daily->GetPackageResourcesProvider(packageId))
                if (const auto& packageConfig = package->PackageConfig())
                    dailyIds.insert(packageConfig->LevelIds.begin(), packageConfig->LevelIds.end());
    for (auto row : rows) {
        // Rows outside the daily packages keep their type, whatever their id looks like.
        if (!dailyIds.count(row.Id)) continue;
        row.Type = Campaign::CampaignType::Daily;
        database->InsertData(row);
    }
    KVPlayerPrefs::Set<bool>(DailyLevelTypeFixKey, true);
}

// Walks day by day from the first date, takes that month's package and picks the level by day
// number. The campaign pointer is held by value, so it stays alive while the coroutine waits for a
// package to load.
KVKit::Task<std::vector<std::string>> LevelProgressDaoMigration::GetListOfLevelIdsFromTheFuture(
    KVKit::DateTime firstDailyToBeDeleted, std::shared_ptr<Campaign::IDailyCampaignProgression> dailyCampaign) {
    std::vector<std::string> ids;
    const auto first = Day(firstDailyToBeDeleted);
    for (int offset = 0; offset < DAYS_IN_FUTURE_TO_CHECK; ++offset) {
        const auto date = FromDay(first + std::chrono::days(offset));
        const auto package = dailyCampaign->GetPackageResourcesProvider(date.Year, date.Month);
        if (!package) continue;
        // A month's package comes up once for each of its days; the check avoids loading it again.
        if (!package->IsPreloaded()) co_await package->LoadLevels();
        const auto& levels = package->LevelConfigs();
        // Day 17 is index 16. A package with fewer levels than the day number, or with an empty
        // entry, gives no id for that date.
        if (date.Day <= static_cast<int>(levels.size()) && levels[date.Day - 1])
            ids.push_back(levels[date.Day - 1]->Id);
    }
    co_return ids;
}

// Runs at most once per campaign day. The database is taken by reference in a coroutine that
// waits, so the caller must keep it alive until the task ends.
KVKit::Task<void> LevelProgressDaoMigration::FixFutureDailiesBeingCompleted(const Database& database) {
    const auto daily = DailyCampaign();
    // "Today" is the daily campaign's, as for every other daily rule.
    const auto now = daily->Now();
    // As the default for a date never stored, yesterday can't equal today, so the first call goes
    // through.
    KVKit::DateTime yesterday = FromDay(Day(now) - std::chrono::days(1));
    const auto last = KVPlayerPrefs::Get<KVKit::DateTime>(LastFutureDailyFixDateKey, yesterday);
    // Compares the date without the time, so a second call later the same day stops here.
    if (last.Year == now.Year && last.Month == now.Month && last.Day == now.Day) co_return;
    // From tomorrow on: a day's margin against the difference of time zones.
    const auto first = FromDay(Day(now) + std::chrono::days(static_cast<int>(DAYS_MARGIN_OF_SAFETY)));
    const auto ids = co_await GetListOfLevelIdsFromTheFuture(first, daily);
    DeleteLevels(database, ids);
    // Stored after the deletion: if loading a package fails, the same day can be tried again.
    KVPlayerPrefs::Set<KVKit::DateTime>(LastFutureDailyFixDateKey, now);
}

// Deletes daily rows with neither a record time nor a purchase, once. Rows are chosen by their
// stored type, so a daily level still marked Classic is passed over, and after the flag is set no
// later call returns to it.
void LevelProgressDaoMigration::NukeDailiesThatWereNeverPlayed(const Database& database) {
    if (KVPlayerPrefs::Get<bool>(UndoneCompletedDailiesNukedKey, false)) return;
    std::vector<std::string> ids;
    if (database)
        for (const auto& row : database->GetTable<LevelProgressDao>())
            // A day paid for is kept, played or not.
            if (row.Type == Campaign::CampaignType::Daily && !row.HasRecordTime() && !row.Bought) ids.push_back(row.Id);
    DeleteLevels(database, ids);
    KVPlayerPrefs::Set<bool>(UndoneCompletedDailiesNukedKey, true);
}

bool FixCompletedJulyDailies::FixtureDone() { return KVPlayerPrefs::Get<bool>(FixtureDoneKey, false); }

// Does not look at the flag itself; that is left to the caller through FixtureDone. A second run
// passes over the rows already repaired, because their time of 0 counts as a record time.
KVKit::Task<void> FixCompletedJulyDailies::Run() {
    const auto daily = ServiceLocator::GameServices::GetService<Campaign::IDailyCampaignProgression>();
    if (!daily) co_return;
    const auto package = daily->GetPackageResourcesProvider(RELATIVE_TO_YEAR, RELATIVE_TO_MONTH);
    if (!package) co_return;
    co_await package->LoadPack();
    auto database = ServiceLocator::GameServices::GetService<Persistence::IDatabase>();
    if (!database) co_return;
    const auto now = daily->Now();
    const bool inJuly2020 = now.Year == RELATIVE_TO_YEAR && now.Month == RELATIVE_TO_MONTH;
    bool changed = false;
    const auto& levels = package->LevelConfigs();
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i]) continue;
        auto row = database->GetObjectOrDefault<LevelProgressDao>("Id", Persistence::SqlValue(levels[i]->Id));
        // Levels without a row are not given one, and a level with a time was really finished and
        // stays as it is.
        if (!row || row->HasRecordTime()) continue;
        row->Completed = false;
        // The index counts from 0, so on 10 July indexes 0 to 9 pass, which are days 1 to 10 with
        // the current day included. In another month the result is false for each row.
        row->Bought = inJuly2020 && static_cast<int>(i) < now.Day;
        // A record time of 0 keeps the row from the deletion of never-played days.
        row->FastestTimeInSeconds = 0;
        database->InsertData(*row);
        changed = true;
    }
    // The month can no longer be complete once one of its levels is not. The reference changes the
    // package's own progress object, so memory and database agree.
    if (changed) {
        auto& pack = package->PackProgressDao();
        pack.Completed = false;
        database->InsertData(pack);
    }
    KVPlayerPrefs::Set<bool>(FixtureDoneKey, true);
}

bool VipLifetimeOfferMigrationFixture::FixtureDone() { return KVPlayerPrefs::Get<bool>(FixtureDoneKey, false); }

void VipLifetimeOfferMigrationFixture::Run(const std::optional<std::filesystem::path>& legacyFolder,
                                           Economy::ICredits* credits) {
    const auto source = LegacyDatabaseFiles::ReadLegacyDatabase(legacyFolder);
    // No save, no credits document or an empty one means there is nothing to copy, and the repair
    // still counts as done.
    if (source->HasSave && source->KVCreditsJson && !source->KVCreditsJson->content.empty()) {
        std::optional<JsonHelper::Node> document;
        // Text that cannot be parsed leaves the document empty and is treated like a save without
        // this credit.
        try {
            document = JsonHelper::ParseJson(source->KVCreditsJson->content);
        } catch (const LegacyJsonError&) {}
        const std::string name = Economy::CreditsNames::VipLifetimeOffer;
        if (document && document->contains(name)) {
            int value = 0;
            // A value of 1 is copied, while "yes" throws before the flag is set, so FixtureDone
            // keeps returning false.
            if (!JsonHelper::TryParseInt(JsonHelper::TokenText((*document)[name]), value))
                throw std::invalid_argument("The lifetime offer's credit '" + (*document)[name].dump() +
                                            "' is not an integer.");
            if (credits) credits->SetCredits(name, value, Economy::CreditsReasons::Migration);
        }
    }
    source->Dispose();
    KVPlayerPrefs::Set<bool>(FixtureDoneKey, true);
}

}  // namespace Quintara::Migration
