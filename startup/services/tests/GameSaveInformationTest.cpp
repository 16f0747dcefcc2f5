/*
 * Checks how two saves are compared, how a conflict is settled and how a side becomes the game's
 * data, using database files in temporary folders. The fixture plays two devices: local holds the
 * live database registered in GameServices, other supplies the bytes of the remote archive. The
 * popup opener collects its arguments in opened, from which a test answers in the player's place.
 * The last test leaves databases aside and checks the text made from the preferences.
 */
#include "startup/services/GameSaveInformation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fstream>
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/prefs/IPlayerPrefs.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/savearchive/SaveFileBuilder.h"
#include "persistence/sql/SQLDatabase.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "startup/services/BraskSolveConflictFile.h"
#include "startup/services/GameServices.h"

namespace Quintara::Initialization {
namespace {

namespace fs = std::filesystem;
using Persistence::CloudSaveConflictResult;
using Persistence::CloudSaveConflictSolution;
using ServiceLocator::GameServices;

// Typed preferences that hand out the rows they are given.
class RowPrefs : public Persistence::Testing::MemoryPlayerPrefs {
public:
    std::vector<Persistence::KVUserPrefs> all;
    // Returns a copy of what is in all at the time, so rows can be set after the object is
    // installed.
    std::vector<Persistence::KVUserPrefs> GetAllUserPrefs() override { return all; }
};

class GameSaveInformationTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the database path is asked for, so that the live database and the temporary
        // copy land in the temporary folder.
        Persistence::PersistentDataFolder::Set(local.Path());
        information = std::make_shared<GameSaveInformation>();
        game = std::make_shared<Persistence::SQLDatabase>("GamePersistence", information->DatabasePath(),
                                                          Persistence::GameTables::All());
        GameServices::RegisterService<Persistence::IDatabase>(game);
        // No scene opens; the arguments are kept so that a test can look at the comparer and give
        // the answer itself.
        GameSaveInformation::SetConflictPopupOpener(
            [this](std::shared_ptr<SolveSaveConflictSceneArguments> a) { opened.push_back(a); });
    }
    void TearDown() override {
        GameServices::Clear();
        // The fixture's own pointer keeps the database alive past Clear, so it can still be
        // disposed here, before the folders go.
        game->Dispose();
    }

    static void Complete(Persistence::IDatabase& database, int levels, int packs) {
        // Ids run from 0, so 3 levels become level0, level1 and level2, three distinct rows.
        for (int i = 0; i < levels; ++i) {
            auto row = Persistence::LevelProgressDao::FromLevelId(Campaign::CampaignType::Classic,
                                                                  "level" + std::to_string(i));
            row.Completed = true;
            database.InsertData(row);
        }
        for (int i = 0; i < packs; ++i) {
            Persistence::PackProgressDao pack;
            pack.Id = "pack" + std::to_string(i);
            pack.Completed = true;
            database.InsertData(pack);
        }
    }

    // An archive from another device whose game database holds this progress; its paths are
    // where they land in this device's data folder, as a decoded download's are.
    Persistence::SaveFile Remote(int levels, int packs) {
        const auto path = other.Path() / "GamePersistence.db";
        {
            Persistence::SQLDatabase database("GamePersistence", path, Persistence::GameTables::All());
            Complete(database, levels, packs);
            // Disposed before the builder reads the file, so the archive gets the finished rows.
            database.Dispose();
        }
        auto save = Persistence::SaveFileBuilder::CreateSaveFile({path.string()}, 1, 1, "", "remote");
        // first is the path and second the bytes; the path becomes this device's while the bytes
        // stay the other device's.
        save.FilesInSave[0].first = information->DatabasePath();
        return save;
    }

    std::shared_ptr<CloudSaveConflictResult> Resolve(const Persistence::SaveFile& remote,
                                                     std::exception_ptr* error = nullptr) {
        // The callbacks refer to locals, so the resolution has to finish before this returns; the
        // popup test, which answers later, attaches its own callback. A failure leaves the result
        // null.
        std::shared_ptr<CloudSaveConflictResult> result;
        information->ResolveSaveConflict(Local(), remote)
            .Then([&](const std::shared_ptr<CloudSaveConflictResult>& r) { result = r; })
            .Catch([&](std::exception_ptr e) {
                if (error) *error = e;
            });
        return result;
    }
    Persistence::SaveFile Local() {
        return Persistence::SaveFileBuilder::CreateSaveFile({information->DatabasePath()}, 1, 1, "", "local");
    }
    // Present while a conflict waits for its answer and expected to be gone once it is settled.
    fs::path TempCopy() const { return local.Path() / "GamePersistence_tmpConflictSaveCloud.db"; }

    Engine::Testing::TempDir local, other;
    std::shared_ptr<GameSaveInformation> information;
    std::shared_ptr<Persistence::SQLDatabase> game;
    std::vector<std::shared_ptr<SolveSaveConflictSceneArguments>> opened;
};

TEST_F(GameSaveInformationTest, SidesWithTheSameCountsAreNoConflictWhateverTheirPlayTimes) {
    Complete(*game, 3, 1);
    // 3 levels and 1 package on both sides: neither count differs, so no popup is needed.
    const auto result = Resolve(Remote(3, 1));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Solution, CloudSaveConflictSolution::Ignore);
    EXPECT_FALSE(result->SolutionByUser);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(fs::exists(TempCopy()));
}

TEST_F(GameSaveInformationTest, TheConflictPopupShowsBothSidesAndThePlayersAnswerIsMarkedAsTheirs) {
    Complete(*game, 3, 1);
    std::shared_ptr<CloudSaveConflictResult> result;
    information
        ->ResolveSaveConflict(Local(), Remote(3, 2))  // equal levels, other packages
        .Then([&](const std::shared_ptr<CloudSaveConflictResult>& r) { result = r; });
    // The opener ran inside ResolveSaveConflict, so the arguments are there without running a
    // loop.
    ASSERT_EQ(opened.size(), 1u);
    const auto& comparer = *opened[0]->ConflictComparer;
    EXPECT_TRUE(comparer.HasConflict());
    EXPECT_EQ(comparer.ClearedLevelsLocal(), 3);
    EXPECT_EQ(comparer.ClearedLevelsRemote(), 3);
    EXPECT_EQ(comparer.PacksCompletedLocal(), 1);
    EXPECT_EQ(comparer.PacksCompletedRemote(), 2);
    EXPECT_TRUE(fs::exists(TempCopy()));
    EXPECT_FALSE(result) << "the conflict waits for the player";

    opened[0]->SolveConflict(CloudSaveConflictSolution::Remote);
    opened[0]->SolveConflict(CloudSaveConflictSolution::Local);  // a second answer changes nothing
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Solution, CloudSaveConflictSolution::Remote);
    EXPECT_TRUE(result->SolutionByUser);
    EXPECT_FALSE(fs::exists(TempCopy()));
    // The local side still reads the live database.
    EXPECT_EQ(Persistence::LevelProgressDao::GetCompletedCount(*game), 3);
}

TEST_F(GameSaveInformationTest, WithoutAPopupOrARemoteDatabaseNoConflictIsLeftWaiting) {
    Complete(*game, 1, 0);
    GameSaveInformation::SetConflictPopupOpener(nullptr);
    // 1 level against 2 is a real conflict, but without an opener nobody could answer it, so it
    // ends as Cancel instead of staying open.
    const auto cancelled = Resolve(Remote(2, 0));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->Solution, CloudSaveConflictSolution::Cancel);
    EXPECT_FALSE(fs::exists(TempCopy()));

    auto noDatabase = Remote(2, 0);
    // The archive still carries a file, but under a path other than the game database's, so there
    // is no remote side to compare and the task fails.
    noDatabase.FilesInSave[0].first = (local.Path() / "KVDatabase.db").string();
    std::exception_ptr error;
    EXPECT_FALSE(Resolve(noDatabase, &error));
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), std::exception);
}

TEST_F(GameSaveInformationTest, ARemoteSideAppliesItsDatabaseAndTheLocalSideChangesNothing) {
    Complete(*game, 1, 0);
    // Wraps the fixture's own registered database, so applying it has nothing to replace and the
    // count stays 1.
    BraskSolveConflictFile live(game, {});
    EXPECT_TRUE(live.IsLiveDatabase());
    auto applied = live.ApplySave();
    EXPECT_TRUE(applied.IsCompletedSuccessfully());
    EXPECT_EQ(Persistence::LevelProgressDao::GetCompletedCount(*game), 1);

    const auto remote = Remote(4, 2);
    const auto side = remote.FilesInSave[0].second;
    const auto path = other.Path() / "side.db";
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the database opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(side.data()), static_cast<std::streamsize>(side.size()));
    }
    auto copy = std::make_shared<Persistence::SQLDatabase>("side", path, Persistence::GameTables::All());
    BraskSolveConflictFile cloud(copy, {});
    EXPECT_EQ(cloud.LevelProgression(), 4);
    EXPECT_EQ(cloud.PackProgression(), 2);
    // Applying the copy changes what the already open live database returns, from 1 level to 4,
    // without the fixture opening it again.
    auto rewritten = cloud.ApplySave();
    EXPECT_TRUE(rewritten.IsCompletedSuccessfully());
    EXPECT_EQ(Persistence::LevelProgressDao::GetCompletedCount(*game), 4);
    // Disposing a side made over a copy also deletes the copy's file.
    cloud.Dispose();
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(GameSaveInformationTest, TheGameInformationListsEveryTypedPreference) {
    auto prefs = std::make_shared<RowPrefs>();
    Persistence::KVPlayerPrefs::SetInstance(prefs);
    EXPECT_EQ(information->GetGameInformation(), "");
    Persistence::KVUserPrefs a, b;
    a.id = "kv_currentSaveId";
    a.data = "\"abc\"";
    b.id = "CloudSaveStatus";
    b.data = "0";
    prefs->all = {a, b};
    // One line per row in the given order, with the data as stored: the quotes around abc are part
    // of it.
    EXPECT_EQ(information->GetGameInformation(), "[ kv_currentSaveId, \"abc\" ]\n[ CloudSaveStatus, 0 ]\n");
    // The instance is shared beyond this fixture, so the rows must not stay behind for other
    // tests.
    Persistence::KVPlayerPrefs::SetInstance(nullptr);
}

}  // namespace
}  // namespace Quintara::Initialization
