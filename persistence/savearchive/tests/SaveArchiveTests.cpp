/*
 * Runs saving, restoring and local archive storage against real files in a temporary folder, while
 * fakes supply the game's file list and the version numbers. SaveArchiveTest sets up a library
 * database, one game file holding "game-v1" and a fresh archive object before each test. The
 * archive tests call CreateSave and RestoreSave directly and use subscribed handlers to show when
 * files are read or replaced. LocalSaveTest adds an encoder rooted in the same folder, so a save
 * travels from those files into an archive on disk and back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/InvalidOperationException.h"
#include "persistence/prefs/KVDBPlayerPrefs.h"
#include "persistence/savearchive/KVLocalSave.h"
#include "persistence/savearchive/KVSaveArchive.h"
#include "persistence/savearchive/SaveFileEncoder.h"
#include "persistence/sql/LibraryDatabase.h"

namespace Quintara::Persistence {
namespace {

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes can be read back right after the call.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The parameter named by the ArgumentNullException that `make` throws; empty when it throws none.
template <typename Make>
std::string MissingParamName(Make make) {
    // Only this exception type is turned into a name; a different one leaves the helper and fails
    // the calling test.
    try {
        make();
    } catch (const KVKit::ArgumentNullException& e) {
        return e.ParamName();
    }
    return std::string();
}

// Hands out the pointer itself, so a test can swap or null `paths` between two calls on the same
// archive. It is null until SetUp fills it.
class FakeGameSaveManager : public IGameSaveManager {
public:
    std::string GetGameInformation() override { return "level 12"; }
    std::shared_ptr<std::vector<std::string>> GetFilesPathsToSave() override { return paths; }
    KVKit::Promise<std::shared_ptr<CloudSaveConflictResult>> ResolveSaveConflict(const SaveFile&,
                                                                                 const SaveFile&) override {
        return {};
    }
    std::shared_ptr<std::vector<std::string>> paths;
};

// The archive shares this object, so a test can change the current versions without building a new
// archive. Unless it does, headers are compared with 0 for the game and 1 for the library.
class FixedVersions : public IFixtureVersionsProvider {
public:
    int GameFixtureVersion() override { return game; }
    int KVFixtureVersion() override { return kv; }
    int game = 0;
    int kv = 1;
};

class SaveArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        LibraryDatabase::SetInstance(std::make_shared<LibraryDatabase>(LibraryPath()));
        gameFile_ = (dir_ / "GamePersistence.db").string();
        WriteText(gameFile_, "game-v1");
        manager_->paths = std::make_shared<std::vector<std::string>>(std::vector<std::string>{gameFile_});
        // Ids come from a counter, so tests can expect exact values: the first is "save-1", and
        // making another by mistake would show as "save-2". The callback captures `this`, so the
        // archive must not call it once the fixture is gone.
        archive_ = std::make_shared<KVSaveArchive>(
            manager_, versions_, std::make_shared<std::vector<std::string>>(std::vector<std::string>{LibraryPath()}),
            std::make_shared<KVDBPlayerPrefs>(), dir_.Path(), [this] { return "save-" + std::to_string(++ids_); });
    }
    // The instance is global; left in place, it would carry a database in this test's folder into
    // the next test.
    void TearDown() override { LibraryDatabase::SetInstance(nullptr); }
    std::string LibraryPath() const { return (dir_ / "KVDatabase.db").string(); }

    // Declared first, so it is built before and destroyed after the members that hold paths into
    // it.
    Engine::Testing::TempDir dir_;
    Engine::Testing::LogCapture log_;
    std::shared_ptr<FakeGameSaveManager> manager_ = std::make_shared<FakeGameSaveManager>();
    std::shared_ptr<FixedVersions> versions_ = std::make_shared<FixedVersions>();
    std::shared_ptr<KVSaveArchive> archive_;
    std::string gameFile_;
    int ids_ = 0;
};

// Each call supplies the argument the previous one was refused for, which pins the order of the
// checks: file paths, then manager, then versions provider.
TEST_F(SaveArchiveTest, ConstructorNamesTheMissingCollaboratorInOrder) {
    auto paths = std::make_shared<std::vector<std::string>>();
    EXPECT_EQ(MissingParamName([&] { KVSaveArchive(nullptr, nullptr, nullptr); }), "libraryFilePaths");
    EXPECT_EQ(MissingParamName([&] { KVSaveArchive(nullptr, nullptr, paths); }), "gameSaveManager");
    EXPECT_EQ(MissingParamName([&] { KVSaveArchive(manager_, nullptr, paths); }), "fixtureVersionsProvider");
}

TEST_F(SaveArchiveTest, SaveIdIsMadeOnceAndKept) {
    const std::string first = archive_->GetCurrentSaveId();
    EXPECT_EQ(first, "save-1");
    EXPECT_EQ(archive_->GetCurrentSaveId(), first);
    // A separate preferences object finds the id, so it is stored outside the one handed to the
    // archive.
    KVDBPlayerPrefs prefs;
    EXPECT_EQ(prefs.Get<std::string>("kv_currentSaveId", ""), first);
    EXPECT_FALSE(KVSaveArchive::GenerateUniqueString().empty());
    EXPECT_NE(KVSaveArchive::GenerateUniqueString(), KVSaveArchive::GenerateUniqueString());
}

TEST_F(SaveArchiveTest, CompatibilityComparesBothFixtureVersions) {
    versions_->game = 2;
    versions_->kv = 1;
    struct Case {
        int game;
        int kv;
        bool compatible;
    };
    // The current versions are 2/1. A header of 0/0 is accepted although neither number matches,
    // while 3/1 and 2/2 each fail on one differing number.
    for (const auto& c : {Case{2, 1, true}, Case{0, 0, true}, Case{3, 1, false}, Case{2, 2, false}}) {
        SaveFileHeader header;
        header.GameFixtureVersion = c.game;
        header.LibraryFixtureVersion = c.kv;
        header.ArchiveFixtureVersion = 99;  // not looked at
        EXPECT_EQ(archive_->CheckCompatibility(&header), c.compatible) << c.game << "/" << c.kv;
    }
    EXPECT_FALSE(archive_->CheckCompatibility(nullptr));
}

TEST_F(SaveArchiveTest, CreateSaveAnnouncesOnceBeforeReadingTheFiles) {
    int announced = 0;
    // The handler rewrites the game file, so finding its text in the save proves that the files
    // are read after the announcement.
    archive_->SubscribeArchiveStarting([&] {
        ++announced;
        WriteText(gameFile_, "flushed by a module");
    });
    const SaveFile save = archive_->CreateSave();
    EXPECT_EQ(announced, 1);
    // The game's files come first and the library's follow, so the index tells which is which.
    ASSERT_EQ(save.FilesInSave.size(), 2u);
    EXPECT_EQ(save.FilesInSave[0].first, gameFile_);
    const auto& bytes = save.FilesInSave[0].second;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "flushed by a module");
    EXPECT_EQ(save.FilesInSave[1].first, LibraryPath());
    EXPECT_EQ(save.Header->GameInformationText, "level 12");
    EXPECT_EQ(save.Header->CloudSaveID, "save-1");
    EXPECT_EQ(save.Header->LibraryFixtureVersion, 1);

    // A missing list is refused before the handlers run, which is why the count is still 1 after
    // this second call.
    manager_->paths = nullptr;
    try {
        archive_->CreateSave();
        FAIL();
    } catch (const KVKit::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "gameFilePaths");
    }
    EXPECT_EQ(announced, 1);
}

TEST_F(SaveArchiveTest, RestoreReplacesFilesBetweenTheTwoAnnouncements) {
    // The folder "sub" does not exist yet, so the restore has to create it.
    const std::string other = (dir_ / "sub" / "Other.db").string();
    SaveFile save;
    save.Header.emplace();
    save.FilesInSave = {{gameFile_, {'v', '2'}}, {other, {'n'}}};
    std::vector<std::string> events;
    // Each handler records the content it finds: still the old bytes at the first announcement,
    // already the new ones at the second.
    archive_->SubscribeSaveRestoring([&] { events.push_back("restoring:" + ReadText(gameFile_)); });
    archive_->SubscribeSaveRestored([&] { events.push_back("restored:" + ReadText(gameFile_)); });
    archive_->RestoreSave(save);
    EXPECT_EQ(events, (std::vector<std::string>{"restoring:game-v1", "restored:v2"}));
    EXPECT_EQ(ReadText(other), "n");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
        const std::string name = entry.path().string();
        EXPECT_EQ(name.find(".restoring"), std::string::npos) << name;
        EXPECT_EQ(name.find(".replaced"), std::string::npos) << name;
    }
}

TEST_F(SaveArchiveTest, ARestoreThatCannotFinishLeavesTheInstallAsItWas) {
    WriteText(dir_ / "blocker", "a file where a folder would have to be");
    struct Case {
        const char* name;
        SaveFile save;
    };
    SaveFile incompatible;
    incompatible.Header.emplace();
    // The provider still reports 0 for the game, so 5 fails the comparison.
    incompatible.Header->GameFixtureVersion = 5;
    incompatible.FilesInSave = {{gameFile_, {'x'}}};
    // This save and the next list a good entry before the bad one. A restore that replaced files
    // one by one would already have changed the game file when the second entry failed.
    SaveFile unwritable;
    unwritable.Header.emplace();
    unwritable.FilesInSave = {{gameFile_, {'x'}}, {(dir_ / "blocker" / "inner.db").string(), {'y'}}};
    SaveFile outside;
    outside.Header.emplace();
    outside.FilesInSave = {{gameFile_, {'x'}}, {(dir_ / ".." / "escaped.db").string(), {'y'}}};
    SaveFile noHeader;
    noHeader.FilesInSave = {{gameFile_, {'x'}}};

    int restoring = 0;
    archive_->SubscribeSaveRestoring([&] { ++restoring; });
    for (auto* save : {&incompatible, &unwritable, &outside, &noHeader}) {
        EXPECT_ANY_THROW(archive_->RestoreSave(*save));
        EXPECT_EQ(ReadText(gameFile_), "game-v1");
    }
    try {
        archive_->RestoreSave(incompatible);
    } catch (const KVKit::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Save file not compatible.");
    }
    // Every failure comes before the first announcement, so no handler ran for a restore that did
    // not happen.
    EXPECT_EQ(restoring, 0);
    // The ".." leads to the parent of the temporary folder, so an escaped file would have appeared
    // there.
    EXPECT_FALSE(std::filesystem::exists(dir_.Path().parent_path() / "escaped.db"));
    EXPECT_FALSE(std::filesystem::exists(gameFile_ + ".restoring"));
}

TEST_F(SaveArchiveTest, UnsubscribedHandlersAreNotCalled) {
    int calls = 0;
    const int token = archive_->SubscribeArchiveStarting([&] { ++calls; });
    archive_->UnsubscribeArchiveStarting(token);
    archive_->CreateSave();
    EXPECT_EQ(calls, 0);
}

// The encoder's root is the temporary folder because encoding refuses files outside its root, and
// both the game file and the library database lie in it.
class LocalSaveTest : public SaveArchiveTest {
protected:
    std::string Folder() const { return (dir_ / "LocalSaves").string(); }
    std::shared_ptr<SaveFileEncoder> encoder_ = std::make_shared<SaveFileEncoder>(dir_.Path());
};

TEST_F(LocalSaveTest, StartsEmptyWithoutAFolderAndSavesUnderTheSaveId) {
    KVLocalSave local(archive_, encoder_, Folder());
    local.Initialize();
    EXPECT_TRUE(local.GetSaveFiles().empty());
    EXPECT_TRUE(local.Initialized());

    const SaveFileInfo first = local.Save();
    // The save id does not change between calls, so the second save goes to the same path and
    // leaves one entry, not two.
    const SaveFileInfo second = local.Save();
    EXPECT_EQ(first.ArchivePath(), Folder() + "/save-1.kvsavearchive");
    EXPECT_EQ(second, first);
    EXPECT_EQ(local.GetSaveFiles().size(), 1u);
    EXPECT_EQ(first.GameInformation(), "level 12");

    // A new object has only the folder to go by, so the game information it lists must come from
    // the archive on disk.
    KVLocalSave restarted(archive_, encoder_, Folder());
    restarted.Initialize();
    ASSERT_EQ(restarted.GetSaveFiles().size(), 1u);
    EXPECT_EQ(restarted.GetSaveFiles()[0].GameInformation(), "level 12");
}

TEST_F(LocalSaveTest, ScanSkipsFilesThatAreNotArchives) {
    std::filesystem::create_directories(Folder());
    WriteText(Folder() + "/junk.kvsavearchive", "not an archive");
    WriteText(Folder() + "/notes.txt", "ignored by its extension");
    KVLocalSave writer(archive_, encoder_, Folder());
    // One valid archive joins the two other files; the count of 1 below shows that an unreadable
    // neighbour does not end the scan.
    writer.Save();

    KVLocalSave local(archive_, encoder_, Folder());
    local.Initialize();
    EXPECT_EQ(local.GetSaveFiles().size(), 1u);
    EXPECT_TRUE(log_.Contains("Skipped unreadable save archive"));
}

TEST_F(LocalSaveTest, LoadRestoresOnlyRegisteredArchives) {
    KVLocalSave local(archive_, encoder_, Folder());
    const SaveFileInfo info = local.Save();
    WriteText(gameFile_, "changed after saving");
    // The path is in the right folder but was neither saved nor scanned by this object, and Load
    // refuses it for that.
    EXPECT_THROW(local.Load(SaveFileInfo("x", Folder() + "/other.kvsavearchive")), KVKit::ArgumentException);
    LibraryDatabase::SetInstance(nullptr);  // the framework database is closed before it is replaced
    local.Load(info);
    EXPECT_EQ(ReadText(gameFile_), "game-v1");
    EXPECT_THROW(SaveFileInfo("x", ""), KVKit::ArgumentException);
}

// An empty path counts as a missing argument. In the second call both the path and the encoder are
// unusable and the path is named, so it is checked first.
TEST_F(LocalSaveTest, ConstructorNamesTheMissingCollaboratorInOrder) {
    EXPECT_EQ(MissingParamName([&] { KVLocalSave(nullptr, nullptr, ""); }), "saveArchive");
    EXPECT_EQ(MissingParamName([&] { KVLocalSave(archive_, nullptr, ""); }), "saveFilesPath");
    EXPECT_EQ(MissingParamName([&] { KVLocalSave(archive_, nullptr, "x"); }), "fileEncoder");
}

}  // namespace
}  // namespace Quintara::Persistence
