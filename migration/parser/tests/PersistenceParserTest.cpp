/*
 * Checks the legacy migration from files on disk to rows in the game tables. A test describes an
 * old save with LegacySaveBuilder, Open writes and reads it back, and Run drives one
 * PersistenceParser step on the runtime and then empties the write queue, which has to happen
 * before the tables are read. Credits, consent and language do not go through tables, so they are
 * caught by a MapCredits or by callbacks put into services_ before the step starts. The last test
 * calls two of the settings migrations directly instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "migration/legacy/LegacyDatabaseFiles.h"
#include "migration/parser/PersistenceParser.h"
#include "migration/parser/SettingsMigrations.h"
#include "migration/testsupport/LegacySaveBuilder.h"
#include "migration/testsupport/MapCredits.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/dao/CompletedSurveyDao.h"
#include "persistence/dao/DailyBoughtDao.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/dao/PersistenceMigratedDao.h"
#include "persistence/dao/WhatsNewSeenDao.h"
#include "persistence/files/PersistentOperationQueue.h"
#include "persistence/sql/SQLDatabase.h"
#include "platform/crash/CrashReporter.h"

namespace Quintara::Migration {
namespace {

using Persistence::LevelProgressDao;
using Persistence::PersistentOperationQueue;
using Testing::LegacySaveBuilder;

using Testing::MapCredits;

// GoogleTest builds a new fixture for each test, so each one starts with its own directory,
// database and services.
class PersistenceParserTest : public ::testing::Test {
protected:
    // The legacy save goes into the "old" subdirectory, apart from the new database file that lies
    // directly in dir_.
    std::shared_ptr<LegacyDatabaseFiles> Open(const LegacySaveBuilder& save) {
        save.WriteTo(dir_ / "old");
        return LegacyDatabaseFiles::ReadLegacyDatabase(dir_ / "old");
    }
    // Runs one parser step to its end, then writes the queued rows.
    void Run(KVKit::Task<void> step) {
        // The ASSERT macros need a function that returns void, and a failure leaves Run alone: the
        // test body still goes on to its own checks.
        ASSERT_TRUE(runtime_.RunUntil([&] { return step.IsCompleted(); }, 1000));
        // A step that ended with an exception is completed too, so success is asked for
        // separately.
        ASSERT_TRUE(step.IsCompletedSuccessfully());
        // Migrated rows wait in the queue until this runs; reading the tables earlier would miss
        // them.
        auto write = PersistentOperationQueue::RunAllOperations();
        ASSERT_TRUE(runtime_.RunUntil([&] { return write.IsCompleted(); }, 100000));
    }
    // Keyed by id, so the tests do not depend on the order in which the table returns its rows.
    std::map<std::string, LevelProgressDao> Levels() {
        std::map<std::string, LevelProgressDao> rows;
        for (auto& row : db_->GetTable<LevelProgressDao>()) rows[row.Id] = row;
        return rows;
    }

    Engine::Runtime runtime_;
    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
    // The initializer uses dir_, so dir_ must stay declared above. Members are destroyed in
    // reverse order, which lets go of this pointer before the directory object goes away.
    std::shared_ptr<Persistence::SQLDatabase> db_ = std::make_shared<Persistence::SQLDatabase>(
        "GamePersistence", (dir_ / "GamePersistence.db").string(), Persistence::GameTables::All());
    ParserServices services_;
};

// Covers how level documents split into rows: one document can give a classic and an expert row, a
// broken one is reported, and one without a level id is passed over.
TEST_F(PersistenceParserTest, LevelDocumentsBecomeProgressAndSavedBoards) {
    const auto source = Open(
        LegacySaveBuilder()
            .Document(
                "LevelsHighscores.json",
                R"({"kHighscoreCategory_1":{"highScores":[95,120]},"kHighscoreCategory_1_expert":{"highScores":[]}})")
            .Document("savedState-levelId_1.json",
                      R"({"attemptCount":4,"currentStatistics":{"zoomChanges":2,"paintedTiles":5,"xUsed":1},
                          "classic":{"wasCompleted":true,"time":300.5},
                          "expert":{"wasCompleted":false,"time":12.5,"grid":[["1","X"],["0","1H"]],
                                    "analytics":{"tips_used":3}}})")
            .Document("savedState-levelId_2.json", R"({"classic":{"wasCompleted":true,"time":61.9}})")
            .Document("savedState-levelId_3.json", R"({"classic":{"wasCompleted":true}})")
            .Document("savedState-levelId_4.json", R"({"daily":{"wasCompleted":true,"time":45.2}})")
            .Document("savedState-levelId_5.json", "{not json")
            .Document("savedState-.json", R"({"classic":{}})"));
    Run(PersistenceParser::MigrateDatabase(*source, db_, services_));

    struct Expected {
        std::string id;
        Campaign::CampaignType type;
        bool completed;
        int attempts, best;
    };
    const auto levels = Levels();
    // Stands for a level without a record, which keeps it apart from a real time.
    constexpr int none = LevelProgressDao::NoRecordTime;
    for (const Expected& e : std::vector<Expected>{
             {"levelId_1", Campaign::CampaignType::Classic, true, 4, 95},  // the high score wins over "time"
             {"levelId_1_Expert", Campaign::CampaignType::Expert, false, 4, none},
             {"levelId_2", Campaign::CampaignType::Classic, true, 0, 61},
             {"levelId_3", Campaign::CampaignType::Classic, true, 0, none},  // no time at all: no best time
             {"levelId_4", Campaign::CampaignType::Daily, true, 0, 45}}) {
        SCOPED_TRACE(e.id);
        // Asserted first because at() would throw on a missing id and end the test without naming
        // the row.
        ASSERT_TRUE(levels.count(e.id));
        const auto& row = levels.at(e.id);
        EXPECT_EQ(row.Type, e.type);
        EXPECT_EQ(row.Completed, e.completed);
        // attemptCount stands at the top of the document, outside the modes, so both rows of level
        // 1 get 4; documents without it give 0.
        EXPECT_EQ(row.AttemptCount, e.attempts);
        // For level 1 the smaller of 95 and 120 counts. The times 61.9 and 45.2 lose their
        // fraction and become 61 and 45. The expert game, unfinished at 12.5 with an empty high
        // score list, has no record.
        EXPECT_EQ(row.FastestTimeInSeconds, e.best);
        EXPECT_FALSE(row.Bought);
    }
    // Of the six saved-state documents, level 1 gives two rows and levels 2, 3 and 4 one each; the
    // broken one and the one without an id add none.
    EXPECT_EQ(levels.size(), 5u);

    // One saved board per document, the expert one winning; the one with an empty level id is skipped.
    const auto boards = db_->GetTable<Persistence::LevelSaveStateDao>();
    std::map<std::string, Persistence::LevelSaveStateDao> byId;
    for (const auto& board : boards) byId[board.Id] = board;
    ASSERT_TRUE(byId.count("levelId_1_Expert"));
    EXPECT_FALSE(byId.count("levelId_1"));
    const auto& expert = byId.at("levelId_1_Expert");
    // The first three counts come from currentStatistics, which the modes share; PowerupsUsed
    // comes from tips_used in the expert part's own analytics.
    EXPECT_EQ(expert.ZoomChanges, 2);
    EXPECT_EQ(expert.CurrentPaintedTiles, 5);
    EXPECT_EQ(expert.CurrentCrossedTiles, 1);
    EXPECT_EQ(expert.PowerupsUsed, 3);
    EXPECT_FLOAT_EQ(expert.PlaytimeInSeconds, 12.5f);
    // Each cell text becomes a number: "1" gives 1, "X" gives -1, "0" gives 0 and "1H" gives 2.
    EXPECT_EQ(expert.GridState, "[[1,-1],[0,2]]");
    EXPECT_FALSE(Platform::CrashReporter::NonFatalReports().empty()) << "the broken document is reported";
}

// Covers the small documents that each become a row or a few, with flags written as JSON booleans
// or as texts in differing case.
TEST_F(PersistenceParserTest, PackagesPowerupsSurveysOnboardingAndWhatsNew) {
    const auto source =
        Open(LegacySaveBuilder()
                 .Document("PackExpert_AnimalsSavedState.json", R"({"finished":"True","isNew":false,"acquiredIn":3})")
                 .Document("PackFirst_StepsSavedState.json", R"({"finished":true,"isNew":true})")
                 .Document("booster-ScatterReveal.json", R"({"locked":"FALSE","used":"True"})")
                 .Document("booster-RandomLine.json", R"({"locked":true,"used":true})")
                 .Document("booster-Unknown.json", R"({"locked":false})")
                 .Document("SurveyModelCompletionPersistence.json", R"({"survey-a":1,"survey-b":0})")
                 .Document("WhatsNewPersistence.json", R"({"WhatsNewJune":true,"Other":true,"WhatsNewNope":true})")
                 .Document("KVSettingsFile.json", R"({"ExpertUnlockedAlert":"true"})")
                 .Field("BuyDailyData", "seenExplanation", "{}"));
    // Ownership is asked with the new package id, not the file name: PackExpert_Animals has become
    // Animals_Expert by then. First_Steps gets false and so ends up not bought.
    services_.packageOwned = [](const std::string& id) { return id == "Animals_Expert"; };
    Run(PersistenceParser::MigrateDatabase(*source, db_, services_));

    std::map<std::string, Persistence::PackProgressDao> packs;
    for (auto& row : db_->GetTable<Persistence::PackProgressDao>()) packs[row.Id] = row;
    // The size is asserted before operator[] is used, since that would add a default row for a
    // missing id.
    ASSERT_EQ(packs.size(), 2u);
    // The save holds the text "True" here and a JSON boolean for the other pack; finished accepts
    // the text whatever its capital.
    EXPECT_TRUE(packs["Animals_Expert"].Completed);
    EXPECT_TRUE(packs["Animals_Expert"].Bought);
    EXPECT_FALSE(packs["Animals_Expert"].IsNew);
    EXPECT_TRUE(packs["First_Steps"].IsNew);
    EXPECT_FALSE(packs["First_Steps"].Bought);

    std::map<Nonogram::PowerupType, Persistence::PowerupDao> powerups;
    for (auto& row : db_->GetTable<Persistence::PowerupDao>()) powerups[row.Id] = row;
    // Three booster documents give two rows, as booster-Unknown matches no powerup type.
    ASSERT_EQ(powerups.size(), 2u);
    // The save stores the opposite flag: "locked":"FALSE" is read regardless of case and turned
    // round into Unlocked.
    EXPECT_TRUE(powerups[Nonogram::PowerupType::ScatterReveal].Unlocked);
    EXPECT_FALSE(powerups[Nonogram::PowerupType::ScatterReveal].Used) << "\"True\" is not \"true\"";
    EXPECT_FALSE(powerups[Nonogram::PowerupType::RandomLine].Unlocked);
    // A JSON true counts as used, in contrast to the text "True" above.
    EXPECT_TRUE(powerups[Nonogram::PowerupType::RandomLine].Used);

    // The name alone makes a survey completed: survey-b is stored although its value is 0.
    EXPECT_EQ(db_->GetTable<Persistence::CompletedSurveyDao>().size(), 2u);
    const auto seen = db_->GetTable<Persistence::WhatsNewSeenDao>();
    // Three members are true in the document, but one of them gives a row.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Id, Persistence::WhatsNewSeen::WhatsNewJune);

    // The steps come from different places: the expert alert from the text "true" in
    // KVSettingsFile.json, the daily explanation from a BuyDailyData field whose content is just
    // "{}".
    std::vector<Persistence::CompletedOnboarding> steps;
    for (const auto& row : db_->GetTable<Persistence::CompletedOnboardingDao>()) steps.push_back(row.Id);
    // Sorting removes the table order from the comparison, so the expected list has to follow the
    // order of the enum values.
    std::sort(steps.begin(), steps.end());
    // Without "firstPlay" the first play counts as done.
    EXPECT_EQ(steps,
              (std::vector<Persistence::CompletedOnboarding>{Persistence::CompletedOnboarding::ExpertUnlockedAlert,
                                                             Persistence::CompletedOnboarding::FirstPlay,
                                                             Persistence::CompletedOnboarding::SeenDailyExplanation}));
}

// Both sides hold the same level and pack, each better in some respect, so a merge that simply
// took one side would fail.
TEST_F(PersistenceParserTest, AmalgamationKeepsTheBetterOfBothSides) {
    auto current = LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic, "levelId_7");
    current.Bought = true;
    current.AttemptCount = 2;
    current.FastestTimeInSeconds = 80;
    // Put into the table before the step runs, so the merge finds it as the present state.
    db_->InsertData(current);
    Persistence::PackProgressDao pack;
    pack.Id = "First_Steps";
    pack.IsNew = true;
    db_->InsertData(pack);
    MapCredits credits;
    credits.values = {{"kCreditSoftCurrency", 500}, {"kCreditNoAds", 0}};
    // The credits live on the stack, so the shared pointer gets a deleter that does nothing.
    // services_ outlasts the test body, so nothing may use the credits during teardown.
    services_.credits = std::shared_ptr<Economy::ICredits>(&credits, [](auto*) {});
    const auto source =
        Open(LegacySaveBuilder()
                 .Document("LevelsHighscores.json", R"({"kHighscoreCategory_7":{"highScores":[60]}})")
                 .Document("savedState-levelId_7.json", R"({"attemptCount":5,"classic":{"wasCompleted":true}})")
                 .Document("PackFirst_StepsSavedState.json", R"({"finished":true,"isNew":false})")
                 .Document("KVCreditsFile.json",
                           R"({"kCreditSoftCurrency":9000,"kCreditNoAds":1,"kCreditVIPLifetime":"x"})"));
    Run(PersistenceParser::AmalgamatePersitence(*source, db_, services_));

    // Copied out of the map, because the map that Levels() returns is gone at the end of this
    // line.
    const auto merged = Levels().at("levelId_7");
    EXPECT_TRUE(merged.Completed);
    // Bought is set on today's side alone and Completed on the legacy side alone; both survive the
    // merge.
    EXPECT_TRUE(merged.Bought);
    // The higher attempt count wins, 5 over 2, but the lower time does, 60 over 80.
    EXPECT_EQ(merged.AttemptCount, 5);
    EXPECT_EQ(merged.FastestTimeInSeconds, 60);
    const auto packs = db_->GetTable<Persistence::PackProgressDao>();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_TRUE(packs[0].Completed);
    EXPECT_TRUE(packs[0].IsNew) << "today's new mark stays";
    // The legacy 9000 is the larger amount, so plainly taking the maximum would have raised the
    // balance here.
    EXPECT_EQ(credits.values["kCreditSoftCurrency"], 500) << "the amalgamation never touches the soft currency";
    EXPECT_EQ(credits.values["kCreditNoAds"], 1);
    // Asked with count() because operator[] would create the very entry that must not exist.
    EXPECT_FALSE(credits.values.count("kCreditVIPLifetime")) << "an unparsable credit is left alone";
}

// Covers the path that replaces balances, unlike the amalgamation above, which takes the larger
// one.
TEST_F(PersistenceParserTest, CreditsAreRoundedHalfToEvenAndNeverZeroedByABadValue) {
    MapCredits credits;
    // A starting balance other than 0 makes it visible if the bad value were applied as 0.
    credits.values = {{"kCreditSoftCurrency", 250}};
    services_.credits = std::shared_ptr<Economy::ICredits>(&credits, [](auto*) {});
    const auto source = Open(LegacySaveBuilder().Document(
        "KVCreditsFile.json",
        R"({"kCreditNoAds":2.5,"kCreditFullExpert":3.5,"kCreditSubscription":-0.5,"kCreditSoftCurrency":"1,234",
            "kCreditLevelPackArt":"7","kCreditUnlisted":5})"));
    Run(PersistenceParser::MigrateCredits(*source, services_));
    EXPECT_EQ(credits.values["kCreditNoAds"], 2);
    EXPECT_EQ(credits.values["kCreditFullExpert"], 4);
    EXPECT_EQ(credits.values["kCreditSubscription"], 0);
    // A number written as a text is accepted as long as it has no group separator.
    EXPECT_EQ(credits.values["kCreditLevelPackArt"], 7);
    EXPECT_EQ(credits.values["kCreditSoftCurrency"], 250) << "a locale-formatted number is an error, not 0";
    EXPECT_FALSE(credits.values.count("kCreditUnlisted"));
    EXPECT_EQ(credits.reasons["kCreditNoAds"], "Migration");
    const auto reports = Platform::CrashReporter::NonFatalReports();
    // Exactly one report: the unlisted credit is passed over silently, and the four good values
    // give none.
    ASSERT_EQ(reports.size(), 1u);
    // The value appears with its JSON quotes inside the message's own quotes.
    EXPECT_NE(reports[0].find("Attempted to parse unparsable value: '\"1,234\"' for credit 'kCreditSoftCurrency'"),
              std::string::npos);
}

TEST_F(PersistenceParserTest, ConsentSettingsAndBoughtDailies) {
    // The vectors record each call, so comparing them below also checks that each callback ran
    // exactly once.
    std::vector<bool> consents;
    std::vector<std::string> languages;
    services_.setConsent = [&](bool value) { consents.push_back(value); };
    services_.setLanguage = [&](const std::string& language) { languages.push_back(language); };
    const auto source = Open(LegacySaveBuilder()
                                 .Field("PrivacyPolicyConsent", "hasUserConsent", " True ")
                                 .Field("PrivacyPolicyConsent", "hasUserResponse", "true")
                                 .Field("Localization", "locale", "\"de\"")
                                 .Field("Localization", "fallbackLocale", "\"en\"")
                                 .Field("CloudSaveData", "syncing", "false")
                                 .Field("ToggleDataList", "Toggles", "[1,0]")
                                 .Field("BuyDailyData", "boughtDailies", R"({"2018-3-9":true,"2018-03-10":true})"));
    Run(PersistenceParser::MigratePersistence(*source, db_, services_));
    // The consent " True " is trimmed and lowered before it is judged, so it arrives as true.
    EXPECT_EQ(consents, std::vector<bool>{true});
    // The fallback locale is stored in the row but does not reach setLanguage, so "en" is absent
    // here.
    EXPECT_EQ(languages, std::vector<std::string>{"de"});
    const auto settings = db_->GetTable<Persistence::PersistenceMigratedDao>();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].Locale, "de");
    EXPECT_EQ(settings[0].LocaleFallback, "en");
    EXPECT_FALSE(settings[0].PrivacyHasUserConsent) << "the record compares exactly with \"true\"";
    EXPECT_TRUE(settings[0].PrivacyHasUserResponse);
    // Toggles are kept as raw text, while the two locales above lost their quotes.
    EXPECT_EQ(settings[0].Toggles, "[1,0]");
    const auto dailies = db_->GetTable<Persistence::DailyBoughtDao>();
    ASSERT_EQ(dailies.size(), 2u);
    // Each report line is "[time][LOG] message".
    std::vector<std::string> lines;
    for (const auto& line : services_.report->Lines()) {
        const auto level = line.find("][LOG] ");
        ASSERT_NE(level, std::string::npos) << line;
        // The marker "][LOG] " is seven characters long, so the message starts at level + 7. The
        // time in front changes from run to run and is cut off.
        lines.push_back(line.substr(level + 7));
    }
    // The line carries the id exactly as the save wrote it, without padding the month or day.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[DailyBoughtDao][2018-3-9] added to intermediary data"),
              lines.end());
    // The consent fields stand first in the save, yet the locale is logged first because the
    // settings migration walks all Localization fields before the consent ones.
    EXPECT_EQ(lines.front(), "[Localization][Locale] = de");

    struct DayCase {
        std::string id;
        bool valid;
        int year, month, day;
    };
    // The second case has words around the date, which the search allows. The last two fail at
    // different points: 2018-2-30 fits the pattern but is no calendar day, and "no date" has no
    // digits to match.
    for (const DayCase& c : std::vector<DayCase>{{"2018-3-9", true, 2018, 3, 9},
                                                 {"day 2017-12-31 bought", true, 2017, 12, 31},
                                                 {"2018-2-30", false, 0, 0, 0},
                                                 {"no date", false, 0, 0, 0}}) {
        SCOPED_TRACE(c.id);
        if (!c.valid) {
            // Both kinds of failure throw the same type, so a caller need not tell them apart.
            EXPECT_THROW(DailyBoughtMigration::GetDailyLegacySaveId(c.id), std::invalid_argument);
            continue;
        }
        const auto date = DailyBoughtMigration::GetDailyLegacySaveId(c.id);
        EXPECT_EQ(date.Year, c.year);
        EXPECT_EQ(date.Month, c.month);
        EXPECT_EQ(date.Day, c.day);
    }
}

TEST_F(PersistenceParserTest, AMissingOrBrokenConsentLeavesItUnanswered) {
    for (const char* content : {"", "maybe"}) {
        SCOPED_TRACE(content);
        std::vector<bool> consents;
        LegacyFields fields;
        // An empty content here stands for a save without the field at all; "maybe" gives a field
        // whose text is not a boolean.
        if (*content) fields.push_back({1, "PrivacyPolicyConsent", "hasUserConsent", content});
        GDPRConsentMigration::Migrate(fields, [&](bool value) { consents.push_back(value); });
        // No call at all is expected, since a call with false would record a refusal the player
        // never gave.
        EXPECT_TRUE(consents.empty());
    }

    MigrationReport report;
    // The content is a single quote character. Unquoted throws on it before setLanguage would be
    // used, and Migrate catches the error itself, so nothing is thrown here.
    PersistenceMigratedMigration::Migrate({{1, "Localization", "locale", "\""}}, db_, {}, report);
    // The queue is reached through static calls, so the count of 0 also needs that nothing was
    // left on it before.
    EXPECT_EQ(PersistentOperationQueue::Count(), 0u) << "a locale too short to be a JSON text queues no row";
}

}  // namespace
}  // namespace Quintara::Migration
