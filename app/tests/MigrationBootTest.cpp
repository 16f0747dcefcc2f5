// End to end: the previous generation's save left on the device, migrated by the real boot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/KVApp.h"
#include "framework/privacy/PrivacyPolicy.h"
#include "migration/coordinator/MigrationCoordinator.h"
#include "migration/testsupport/LegacySaveBuilder.h"
#include "presentation/ostrellocalization/Localization.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::QueryRow;
using Rows = std::vector<std::vector<std::string>>;

using BootHarness::FirstSceneArrived;

// An old save as the previous generation left it: three levels with their best times (one in
// expert mode too), a bought package, a powerup, coins, the consent and the language.
void WriteOldSave(const fs::path& folder, bool withBadName) {
    // The times are chosen to show which source wins. Level 1's classic time comes from the
    // highscores (42), since its own document has none. Level 2 has 0 there and 30 in its
    // document, and ends with no best time. Level 3 has no highscore entry, so its own 65.9
    // counts.
    Quintara::Migration::Testing::LegacySaveBuilder save;
    save.Document("LevelsHighscores.json",
                  R"({"kHighscoreCategory_1":{"highScores":[42]},"kHighscoreCategory_2":{"highScores":[0]}})")
        .Document("KVSettingsFile.json", R"({"LastTimePlayed":1520000000,"firstPlay":false})")
        .Document("KVCreditsFile.json", R"({"kCreditSoftCurrency":2500,"kCreditLevelPackArt":1})")
        .Document("savedState-levelId_1.json",
                  R"({"attemptCount":3,"classic":{"wasCompleted":true},"expert":{"wasCompleted":true,"time":80.5}})")
        .Document("savedState-levelId_2.json", R"({"classic":{"wasCompleted":true,"time":30}})")
        .Document("savedState-levelId_3.json", R"({"classic":{"wasCompleted":true,"time":65.9}})")
        .Document("PackArtSavedState.json", R"({"finished":false,"isNew":true})")
        .Document("booster-ChooseLine.json", R"({"locked":false,"used":true})")
        .Field("PrivacyPolicyConsent", "hasUserConsent", "true")
        .Field("Localization", "locale", "\"de\"");
    // Like PackArtSavedState.json, but with nothing between "Pack" and "SavedState" to name a
    // package.
    if (withBadName) save.Document("PackSavedState.json", R"({"finished":true})");
    save.WriteTo(folder);
}

// Every row of the tables a migration writes, and the coins, as text.
Rows Dump(const fs::path& data) {
    Rows rows;
    const auto game = data / "GamePersistence.db";
    // Each table is folded into one text, so a single row holds it all and two dumps compare with
    // ==. The migrated art package, for example, reads "Art:0:1": not completed, bought.
    for (const char* query : {"SELECT group_concat(Id || ':' || Completed || ':' || FastestTimeInSeconds || ':' || "
                              "Bought, ',') FROM (SELECT * FROM LevelProgressDao ORDER BY Id)",
                              "SELECT group_concat(Id || ':' || Completed || ':' || Bought, ',') FROM "
                              "(SELECT * FROM PackProgressDao ORDER BY Id)",
                              "SELECT group_concat(Id || ':' || Unlocked || ':' || Used, ',') FROM PowerupDao"})
        rows.push_back(QueryRow(game, query));
    // The coins live in the other database and stay last in the dump, because the first test reads
    // them through back().
    rows.push_back(QueryRow(data / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'"));
    return rows;
}

// Each test gets its own fixture and so its own old folder. The save is expected in its "save"
// subfolder, which may still be missing when a boot runs: the second test boots once before
// writing it.
class MigrationBootTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a setting left behind would point later
    // tests at a temporary folder that is gone.
    void TearDown() override { unsetenv(Quintara::Migration::MigrationCoordinator::LegacyFolderSetting); }
    void Boot(const fs::path& data, const BootHarness::Play& play = {}) {
        // Set before the boot starts, so that the migration finds it; the final 1 overwrites a
        // value set earlier.
        setenv(Quintara::Migration::MigrationCoordinator::LegacyFolderSetting, (old_.Path() / "save").c_str(), 1);
        BootHarness::Boot(data, {.arrived = FirstSceneArrived}, play);
    }

    Engine::Testing::TempDir old_;
};

TEST_F(MigrationBootTest, TheFirstStartMigratesTheOldSaveAndTheSecondChangesNothing) {
    WriteOldSave(old_.Path() / "save", false);
    Engine::Testing::TempDir data;
    std::string language;
    std::optional<KVKit::UserConsentState> consent;
    // Language and consent are read while the game runs, the databases only after the boot
    // returns. Without a privacy module the optional stays empty, and the check for Accepted
    // fails.
    Boot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        language = OstrelLocalization::UI::Localization::CurrentLanguage();
        if (auto privacy = KVKit::KVApp::ModuleAs<KVKit::PrivacyPolicy>(KVKit::KVApp::PrivacyPolicy))
            consent = privacy->ConsentState();
    });
    const auto game = data.Path() / "GamePersistence.db";
    EXPECT_EQ(QueryRow(game,
                       "SELECT Completed, FastestTimeInSeconds, AttemptCount FROM LevelProgressDao WHERE Id = "
                       "'levelId_1'"),
              (std::vector<std::string>{"1", "42", "3"}));
    // Expert mode has a row of its own, and the fraction is cut, not rounded: 80.5 becomes 80.
    EXPECT_EQ(QueryRow(game, "SELECT FastestTimeInSeconds FROM LevelProgressDao WHERE Id = 'levelId_1_Expert'"),
              (std::vector<std::string>{"80"}));
    // A best time of 0 seconds is none.
    EXPECT_EQ(QueryRow(game, "SELECT FastestTimeInSeconds FROM LevelProgressDao WHERE Id = 'levelId_2'"),
              (std::vector<std::string>{"2147483647"}));
    EXPECT_EQ(QueryRow(game, "SELECT FastestTimeInSeconds FROM LevelProgressDao WHERE Id = 'levelId_3'"),
              (std::vector<std::string>{"65"}));
    // The purchase comes from kCreditLevelPackArt in the credits document, the open state from
    // "finished": false in the package's own.
    EXPECT_EQ(QueryRow(game, "SELECT Bought, Completed FROM PackProgressDao WHERE Id = 'Art'"),
              (std::vector<std::string>{"1", "0"}));
    // The old document says "locked", the new column Unlocked, so false turns into 1.
    EXPECT_EQ(QueryRow(game, "SELECT Unlocked, Used FROM PowerupDao WHERE Id = 2"),
              (std::vector<std::string>{"1", "1"}));
    const auto after = Dump(data.Path());
    // Stops the test here when the credit row is missing, since the next line indexes into it.
    ASSERT_EQ(after.back().size(), 1u);
    EXPECT_NE(after.back()[0].find("\"kCreditSoftCurrency\":2500"), std::string::npos) << after.back()[0];
    EXPECT_EQ(language, "de");
    EXPECT_EQ(consent, KVKit::UserConsentState::Accepted);
    EXPECT_FALSE(fs::exists(data.Path() / Quintara::Migration::LegacySolveConflictFile::StagedDatabaseName));

    // Same data folder and same setting as before, so a migration that ran again would show up as
    // a difference in the dump.
    Boot(data.Path());
    EXPECT_EQ(Dump(data.Path()), after);
}

TEST_F(MigrationBootTest, AnOldSaveNeverReplacesProgressOfThisGenerationUnasked) {
    Engine::Testing::TempDir data;
    // A player of this generation with a completed level and no old save yet.
    Boot(data.Path());
    const auto game = data.Path() / "GamePersistence.db";
    {
        // The inner block closes this connection before the dump and the next boot open the same
        // database.
        Quintara::Persistence::SqliteConnection connection(game.string());
        // There is no WHERE, so this marks every level row that the first boot left.
        connection.Execute("UPDATE LevelProgressDao SET Completed = 1, FastestTimeInSeconds = 12");
        // This level does not occur in the old save, so its row would vanish if the old progress
        // took the place of the new.
        connection.Execute(
            "INSERT INTO LevelProgressDao(Id, Type, Completed, AttemptCount, FastestTimeInSeconds, Bought) "
            "VALUES ('levelId_77', 0, 1, 1, 12, 0)");
    }
    // The old save then appears, with a document whose name is too short for its pattern.
    WriteOldSave(old_.Path() / "save", true);
    const auto before = Dump(data.Path());
    // The second start checks that nothing the first one may have left behind is applied later.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Boot(data.Path());
        EXPECT_EQ(Dump(data.Path()), before);
    }
}

}  // namespace
