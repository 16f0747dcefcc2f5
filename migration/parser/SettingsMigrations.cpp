/*
 * Carries credits, the privacy consent, settings and bought daily levels from a legacy save into
 * the current game. Credits come from a JSON document and go straight to ICredits, while the other
 * migrations walk a flat list of legacy fields and pick theirs by file and field name. The
 * settings row and the daily rows are put on PersistentOperationQueue, so they reach their tables
 * when that queue runs. Dailies take two stages: GenerateIntermediaryData queues the day ids, and
 * Migrate later replays the stored rows as purchases, so the queue must have run in between. A
 * legacy value that cannot be read is reported and skipped, whereas a failing daily replay throws
 * and keeps its rows.
 */
#include "migration/parser/SettingsMigrations.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <optional>
#include <regex>
#include <stdexcept>

#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "economy/CreditsReasons.h"
#include "economy/softcurrency/CreditsNames.h"
#include "framework/util/TextFormat.h"
#include "migration/legacy/MigrationFailures.h"
#include "persistence/dao/DailyBoughtDao.h"
#include "persistence/dao/PersistenceMigratedDao.h"
#include "persistence/files/PersistentOperationQueue.h"
#include "startup/services/GameServices.h"

namespace Quintara::Migration {
namespace {

using Persistence::PersistentOperationQueue;

// The member's value as a number read in the invariant culture; none (reported) otherwise.
std::optional<double> CreditValue(const std::string& name, const JsonHelper::Node& value) {
    double number = 0;
    // Numbers and texts are both accepted, so "7" counts as 7; a boolean, null, array or object
    // goes straight to the report.
    if ((value.is_number() || value.is_string()) && JsonHelper::TryParseDouble(JsonHelper::TokenText(value), number))
        return number;
    // dump() writes the value as JSON, so a text shows up in the message with its own quotes, as
    // '"1,234"'.
    ReportMigrationFailure(KVKit::TextFormat::Format(CreditsMigration::UnparsableCreditMessage, value.dump(), name));
    return std::nullopt;
}

// Halves go to the even neighbour; -0.5 gives 0.
double RoundHalfToEven(double value) { return std::nearbyint(value) + 0.0; }

bool Listed(const std::string& name) {
    const auto& list = CreditsMigration::creditsToBeParsed();
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string TrueOrFalse(bool value) { return value ? "True" : "False"; }

// A JSON text value without its quotes; std::length_error when it is too short to hold them.
std::string Unquoted(const std::string& content) {
    // With one character, size() - 2 would wrap round to a huge unsigned length. Two characters
    // are enough and give an empty string; the four characters of "de" with its quotes give de.
    if (content.size() < 2) throw std::length_error("The value '" + content + "' is too short to be a JSON text.");
    return content.substr(1, content.size() - 2);
}

}  // namespace

// The allow-list for both credit paths: a name missing here is ignored by MigrateCredits and
// AmalgamateCredits alike. The list is built on the first call and lives until the program ends,
// so the reference stays valid.
const std::vector<std::string>& CreditsMigration::creditsToBeParsed() {
    static const std::vector<std::string> names = {"kCreditVIPLifetimeOffer",
                                                   "kCreditVIPLifetime",
                                                   "kCreditSoftCurrency",
                                                   "kCreditNoAds",
                                                   "kCreditSubscription",
                                                   "kCreditGameOverVideoOffer",
                                                   "kCreditFullExpert",
                                                   "kCreditLevelPackMovies",
                                                   "kCreditLevelPackFood",
                                                   "kCreditLevelPackTV_Shows",
                                                   "kCreditLevelPackArt",
                                                   "kCreditLevelPackMythology",
                                                   "kCreditLevelPackSuper_Heroes_B"};
    return names;
}

JsonHelper::Node CreditsMigration::GetCreditsJson(const LegacyDatabaseFiles& source) {
    if (!source.KVCreditsJson || source.KVCreditsJson->content.empty()) return JsonHelper::Node::object();
    try {
        return JsonHelper::ParseJson(source.KVCreditsJson->content);
    } catch (const LegacyJsonError&) {
        // A document that does not parse counts as one without credits, just like a missing or
        // empty one, so the callers' loops run zero times.
        return JsonHelper::Node::object();
    }
}

void CreditsMigration::MigrateCredits(const LegacyDatabaseFiles& source, Economy::ICredits& credits) {
    // The document needs a name of its own because items() walks the node it is called on, which
    // must outlive the loop.
    const auto document = GetCreditsJson(source);
    for (const auto& [name, value] : document.items()) {
        // Checked before the value is read, so an unlisted name is neither set nor reported.
        if (!Listed(name)) continue;
        const auto number = CreditValue(name, value);
        if (!number) continue;
        // Replaces the present balance whatever it is. A tie goes to the even side, so 2.5 becomes
        // 2 and 3.5 becomes 4; adding 0.0 in the rounding turns a negative zero into a plain one.
        credits.SetCredits(name, RoundHalfToEven(*number), Economy::CreditsReasons::Migration);
    }
}

void CreditsMigration::AmalgamateCredits(const LegacyDatabaseFiles& source, Economy::ICredits& credits) {
    // The keys are taken once, before the first SetCredits, and tell which credits may be asked
    // for their value.
    const auto known = credits.CreditKeys();
    const auto document = GetCreditsJson(source);
    for (const auto& [name, value] : document.items()) {
        if (!Listed(name)) continue;
        const auto number = CreditValue(name, value);
        // The soft currency is left out after its value was read, so an unparsable one is still
        // reported although it would not be applied.
        if (!number || name == Economy::CreditsNames::SoftCurrency) continue;
        // A credit without an entry counts as 0, so a negative legacy value cannot push it below
        // that.
        const double current =
            std::find(known.begin(), known.end(), name) != known.end() ? credits.GetCreditValue(name) : 0;
        // The larger value is chosen first and rounded afterwards. With 4 now and 2.5 in the save
        // the result is 4; SetCredits runs even when the present value wins.
        credits.SetCredits(name, RoundHalfToEven(std::max(*number, current)), Economy::CreditsReasons::Migration);
    }
}

void GDPRConsentMigration::Migrate(const LegacyFields& persistenceSource, const std::function<void(bool)>& setConsent) {
    for (const auto& field : persistenceSource) {
        // The first field that matches decides, as each way out below returns.
        if (field.file_name != "PrivacyPolicyConsent" || field.field_name != "hasUserConsent") continue;
        std::string text = field.content;
        // The unsigned char parameter matters: std::isspace is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
        text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
        // base() turns the reverse iterator into the position just after the last non-space
        // character. A text of spaces alone is already empty here, and erasing the empty range
        // does nothing.
        text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
        text = JsonHelper::InvariantLower(text);
        if (text != "true" && text != "false") {
            ReportMigrationFailure("The consent '" + field.content +
                                   "' is not a boolean; the consent is left as it is.");
            return;
        }
        // Calling an empty std::function would throw, so a caller without interest in the answer
        // may pass none.
        if (setConsent) setConsent(text == "true");
        return;
    }
}

// Four passes fill a single row that is queued once at the end. Log lines and setLanguage take
// effect during the passes, before it is known whether the row will be queued.
void PersistenceMigratedMigration::Migrate(const LegacyFields& dataSource, const Database& database,
                                           const std::function<void(const std::string&)>& setLanguage,
                                           MigrationReport& report) {
    try {
        Persistence::PersistenceMigratedDao row;
        // One object after the other, each in table order; a later field of a name wins.
        for (const auto& field : dataSource) {
            if (field.file_name != "Localization" || field.field_name.empty()) continue;
            if (field.field_name == "locale") {
                // A content too short for quotes throws here, which skips the rest of the passes
                // and the Enqueue below.
                row.Locale = Unquoted(field.content);
                if (setLanguage) setLanguage(row.Locale);
                report.Log("[Localization][Locale] = " + row.Locale);
            } else if (field.field_name == "fallbackLocale") {
                row.LocaleFallback = Unquoted(field.content);
                report.Log("[Localization][LocaleFallback] = " + row.LocaleFallback);
            }
        }
        for (const auto& field : dataSource) {
            if (field.file_name != "PrivacyPolicyConsent") continue;
            if (field.field_name == "hasUserConsent") {
                // Compared exactly, without trimming or lowering: " True " is stored as false
                // here, while GDPRConsentMigration reads it as true.
                row.PrivacyHasUserConsent = field.content == "true";
                report.Log("[PrivacyPolice][PrivacyHasUserConsent] = " + TrueOrFalse(row.PrivacyHasUserConsent));
            } else if (field.field_name == "hasUserResponse") {
                row.PrivacyHasUserResponse = field.content == "true";
                report.Log("[PrivacyPolice][PrivacyHasUserResponse] = " + TrueOrFalse(row.PrivacyHasUserResponse));
            }
        }
        for (const auto& field : dataSource) {
            if (field.file_name != "CloudSaveData") continue;
            if (field.field_name == "userInfo") {
                // Stored just as it stands in the field, with no quotes removed, unlike the
                // locale.
                row.UserInfo = field.content;
                report.Log("[CloudSaveData][UserInfo] = " + row.UserInfo);
            } else if (field.field_name == "syncing") {
                row.CloudSaveSync = field.content == "true";
                report.Log("[CloudSaveData][CloudSaveSync] = " + TrueOrFalse(row.CloudSaveSync));
            }
        }
        for (const auto& field : dataSource)
            if (field.file_name == "ToggleDataList" && field.field_name == "Toggles") {
                row.Toggles = field.content;
                report.Log("[Toggles][Toggles] = " + row.Toggles);
                // The first Toggles field wins, while in the passes above the last one does.
                break;
            }
        // Reached even when no field matched; the row then carries the defaults of the DAO.
        PersistentOperationQueue::Enqueue(database, row);
    } catch (const std::exception& error) {
        // A failure ends as a report, so the caller can carry on with its other steps, and no row
        // is queued.
        ReportMigrationFailure(std::string("Settings: ") + error.what());
    }
}

JsonHelper::Node DailyBoughtMigration::GetDailiesBought(const LegacyFields& persistenceSource) {
    for (const auto& field : persistenceSource) {
        if (field.file_name != "BuyDailyData" || field.field_name != "boughtDailies") continue;
        try {
            return JsonHelper::ParseJson(field.content);
        } catch (const LegacyJsonError& error) {
            ReportMigrationFailure(std::string("The bought dailies do not parse: ") + error.what());
        }
        // Reached after a failed parse, since a good one has returned. Later fields of the same
        // name are not tried, and the caller gets an empty object.
        break;
    }
    return JsonHelper::Node::object();
}

std::vector<Persistence::DailyBoughtDao> DailyBoughtMigration::GenerateDailyBoughtList(
    const LegacyFields& persistenceSource, MigrationReport& report) {
    std::vector<Persistence::DailyBoughtDao> rows;
    const auto bought = GetDailiesBought(persistenceSource);
    for (const auto& [name, value] : bought.items()) {
        Persistence::DailyBoughtDao row;
        // The member name is kept unchanged as the id; it is turned into a date at replay time by
        // GetDailyLegacySaveId.
        row.Id = name;
        rows.push_back(row);
        report.Log("[DailyBoughtDao][" + name + "] added to intermediary data");
    }
    return rows;
}

void DailyBoughtMigration::GenerateIntermediaryData(const LegacyFields& persistenceSource, const Database& database,
                                                    MigrationReport& report) {
    for (const auto& row : GenerateDailyBoughtList(persistenceSource, report))
        PersistentOperationQueue::Enqueue(database, row);
}

KVKit::DateTime DailyBoughtMigration::GetDailyLegacySaveId(const std::string& id) {
    static const std::regex pattern(R"((\d+)-(\d+)-(\d+))");
    std::smatch match;
    // The search allows text around the date. The length limits keep std::stoi from overflowing
    // and month and day within the 0 to 255 that the chrono types can hold; "12018-3-9" is refused
    // because its first run has five digits.
    if (!std::regex_search(id, match, pattern) || match[1].length() > 4 || match[2].length() > 2 ||
        match[3].length() > 2)
        throw std::invalid_argument("The bought daily '" + id + "' holds no date.");
    const std::chrono::year_month_day day{std::chrono::year(std::stoi(match[1].str())),
                                          std::chrono::month(static_cast<unsigned>(std::stoi(match[2].str()))),
                                          std::chrono::day(static_cast<unsigned>(std::stoi(match[3].str())))};
    // ok() knows month lengths and leap years: 2018-2-30 is refused, 2020-2-29 passes.
    if (!day.ok()) throw std::invalid_argument("The bought daily '" + id + "' holds no valid date.");
    KVKit::DateTime date;
    date.Year = static_cast<int>(day.year());
    // The chrono month and day convert explicitly to unsigned, hence the second cast to int.
    date.Month = static_cast<int>(static_cast<unsigned>(day.month()));
    date.Day = static_cast<int>(static_cast<unsigned>(day.day()));
    return date;
}

// A coroutine that holds its parameters by reference, so the caller must keep database and report
// alive until the task has completed.
KVKit::Task<void> DailyBoughtMigration::Migrate(const Database& database, MigrationReport& report) {
    const auto daily = ServiceLocator::GameServices::GetService<Campaign::IDailyCampaignProgression>();
    if (!daily) throw std::runtime_error("No daily campaign progression is registered.");
    if (!database) throw std::runtime_error("No game database.");
    for (const auto& row : database->GetTable<Persistence::DailyBoughtDao>()) {
        const auto date = GetDailyLegacySaveId(row.Id);
        const auto package = daily->GetPackageResourcesProvider(date);
        if (!package) throw std::runtime_error("The bought daily '" + row.Id + "' has no package.");
        co_await package->LoadLevels();
        const auto purchase = daily->BuyDailyLevel(date, false);
        // AlreadyBought counts as success, so days marked by an earlier run that broke off do not
        // stop the next replay.
        if (purchase != Campaign::DailyLevelPurchase::Bought && purchase != Campaign::DailyLevelPurchase::AlreadyBought)
            throw std::runtime_error("The bought daily '" + row.Id + "' could not be marked bought.");
        // The line shows the parsed date without leading zeros, so the id 2018-03-10 is logged as
        // 2018-3-10.
        report.Log("[DailyBoughtDao][" + std::to_string(date.Year) + "-" + std::to_string(date.Month) + "-" +
                   std::to_string(date.Day) + "] level marked as bought");
    }
    database->ClearTable<Persistence::DailyBoughtDao>();
}

}  // namespace Quintara::Migration
