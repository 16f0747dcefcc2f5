// End to end: two data folders stand for two devices of one player, logged in with one social
// account at the loopback stand-in of the backends; their saves meet in the cloud.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/AccountModules.h"
#include "accounts/IAuthProvider.h"
#include "accounts/ICloudSaveClient.h"
#include "accounts/cloudsave/CloudSaveServices.h"
#include "accounts/cloudsave/CloudSaveSwitch.h"
#include "accounts/cloudsave/ICloudStorage.h"
#include "accounts/login/ISocialLoginProvider.h"
#include "accounts/testsupport/FakeSocialSdk.h"
#include "app/tests/BootHarness.h"
#include "app/tests/BootStandInFixture.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVApp.h"
#include "framework/net/BackendSettings.h"
#include "framework/net/WebRequests.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/savearchive/SaveFileEncoder.h"
#include "puzzle/play/INonogramInteractor.h"
#include "puzzle/play/NonogramTogglePaintMove.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/cloud/SolveSaveConflictGraphics.h"
#include "startup/services/GameServices.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tools/backendstandin/TestCertificate.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::FindUnder;
using BootHarness::MapArrived;
using Quintara::Accounts::ICloudSaveClient;
using Quintara::Accounts::QuintaraCloudSyncResult;
using Quintara::Accounts::Testing::FakeSocialSdk;
using Quintara::Nonogram::NonogramScene;
using Quintara::ServiceLocator::GameServices;

// Network answers come from other threads: frames of a millisecond keep the manual clock near real time.
constexpr double kNetFrame = 0.001;

// What the game wrote to its console, shown when a step fails.
std::vector<std::string>& Console() {
    // The list is made on first use and then shared by the tests of this process, so lines pile up
    // from boot to boot until a test clears it.
    static std::vector<std::string> lines;
    return lines;
}

// Filters the whole console first and cuts to the last lines afterwards, so chatter can't push out
// the login messages. The searched words lack their first letter, which lets "Login" and "login"
// both match.
std::string Tail(size_t count = 30) {
    std::vector<std::string> picked;
    for (const auto& line : Console())
        if (line.find("acebook") != std::string::npos || line.find("rror") != std::string::npos ||
            line.find("ogin") != std::string::npos)
            picked.push_back(line);
    std::string text;
    // The comparison guards the unsigned subtraction, which would wrap with few lines: 45 picked
    // lines start at 15, 12 picked lines start at 0.
    for (size_t i = picked.size() > count ? picked.size() - count : 0; i < picked.size(); ++i) text += picked[i] + "\n";
    return text;
}

// Takes a folder rather than a device, so the same query also counts the levels of a database
// unpacked into a scratch folder.
int CompletedLevels(const fs::path& data) {
    return BootHarness::CountRows(data / "GamePersistence.db",
                                  "SELECT COUNT(*) FROM LevelProgressDao WHERE Completed = 1");
}

// Reads one row per query with a growing offset until a row comes back empty; two completed levels
// take three queries. The order by Id keeps the offsets stable and lets two devices' lists be
// compared directly.
std::vector<std::string> CompletedIds(const fs::path& data) {
    std::vector<std::string> ids;
    for (int i = 0;; ++i) {
        const auto row = BootHarness::QueryRow(
            data / "GamePersistence.db",
            "SELECT Id FROM LevelProgressDao WHERE Completed = 1 ORDER BY Id LIMIT 1 OFFSET " + std::to_string(i));
        if (row.empty()) return ids;
        ids.push_back(row[0]);
    }
}

class CloudSaveBootTest : public BootHarness::BootStandInFixture {
public:
    void SetUp() override {
        BootStandInFixture::SetUp();
        // Set before a test boots anything, so its boots find cloud save switched on.
        Set(Quintara::Accounts::CloudSaveSwitch::SettingName, "1");
    }

    // Both devices log into the same social account.
    BootHarness::BootOptions Device(std::function<bool()> arrived = MapArrived) {
        // The default waits for the map, where a returning player arrives. A folder's first start
        // lands in the first level instead and has to pass its own condition, as FirstStart does.
        BootHarness::BootOptions options;
        options.arrived = std::move(arrived);
        options.before = [] {
            // This hook is handed to each boot, but the static registers the listener once per
            // process; a second listener would record every console line twice.
            static const int listening =
                Engine::Debug::AddListener([](Engine::LogType, const std::string& text) { Console().push_back(text); });
            (void)listening;
            // A new SDK object for each boot, with the same user id each time: that id is what
            // makes two data folders one player.
            auto sdk = std::make_shared<FakeSocialSdk>();
            sdk->loginResult = {"", false, FakeSocialSdk::TokenFor("fb-42")};
            sdk->SetMe("fb-42", "Ana");
            Quintara::Accounts::AccountModules::SetSocialSdk(sdk);
        };
        return options;
    }

    // A new device's first start (the first level), then its returning start plays on the map.
    void FirstStart(const fs::path& data) { BootHarness::Boot(data, Device(BootHarness::FirstLevelArrived), nullptr); }
};

template <class T>
T Await(Engine::Runtime& runtime, KVKit::Task<T> task, int frames = 20000) {
    // An EXPECT, because a function that returns a value can't use ASSERT. The default limit of
    // 20000 frames of a millisecond is 20 seconds on the game's clock.
    EXPECT_TRUE(Engine::Testing::RunUntilAnswered(
        runtime, [&] { return task.IsCompleted(); }, frames, kNetFrame));
    if constexpr (!std::is_void_v<T>) {
        // A failed or cancelled task gives a default value instead of throwing, so a bool reads as
        // false. Callers compare the answer to notice it.
        if (task.IsCompletedSuccessfully()) return task.Result();
        return T{};
    }
}

// The ASSERTs leave this function but not its caller, which carries on after a failed login with
// the failure recorded.
void LogIn(Engine::Runtime& runtime) {
    auto provider = GameServices::GetService<Quintara::Login::ISocialLoginProvider>();
    ASSERT_TRUE(provider);
    EXPECT_TRUE(Await(runtime, provider->FacebookLogin()));
    ASSERT_TRUE(provider->IsLoggedIn()) << Tail();
}

// Opens the level and paints its picture cell by cell to its win, then lets the end screen come up.
void WinLevel(Engine::Runtime& runtime, const std::string& packageId, int index) {
    auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
    ASSERT_TRUE(classic);
    auto pack = classic->GetPackageResourcesProvider(packageId);
    ASSERT_TRUE(pack);
    // The level list is read by index below, so the pack has to finish loading first.
    auto load = pack->LoadPack();
    ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
        runtime, [&] { return load.IsCompleted(); }, 600));
    const std::string levelId = pack->LevelConfigs().at(static_cast<size_t>(index))->Id;
    auto open = pack->GoToLevelScene(levelId, classic);
    // Waits for the level's own id, not just for a board: when levels are won one after the other,
    // the earlier board may still be found. The running timer and the vanished loading scene show
    // that the level is ready for moves.
    ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
        runtime,
        [&] {
            const auto parts = NonogramScene::Find();
            return parts.screen && parts.screen->Board() && parts.screen->Interactor() &&
                   parts.screen->Board()->LevelConfig() && parts.screen->Board()->LevelConfig()->Id == levelId &&
                   parts.screen->Board()->IsTimerRunning() &&
                   !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
        },
        900));
    const auto parts = NonogramScene::Find();
    const auto& level = *parts.screen->Board()->LevelConfig();
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x) {
            // Cells that are empty in the solution are left alone; each filled one is painted as a
            // complete move of its own, started and finished before the next.
            if (!level.Solution.Get(x, y)) continue;
            parts.screen->Interactor()->StartMove<Quintara::Nonogram::NonogramTogglePaintMove>(x, y);
            parts.screen->Interactor()->FinishMove();
        }
    ASSERT_TRUE(runtime.RunUntil([&] { return parts.screen->LevelFinished(); }, 120)) << levelId;
    Engine::Testing::StepFrames(runtime, 180);
}

// Null when no cloud save is set or when it is of another type. Looked up again at each call
// instead of being kept, since a restore starts the game anew.
std::shared_ptr<Quintara::Accounts::CloudSaveServices> Services() {
    return std::dynamic_pointer_cast<Quintara::Accounts::CloudSaveServices>(KVKit::KVApp::CloudSave);
}

// Until every upload asked for has reached the stand-in.
void SettleUploads(Engine::Runtime& runtime) {
    // The win's upload may not have begun yet. Without these frames the wait below could see
    // nothing in flight and end before the upload starts.
    Engine::Testing::StepFrames(runtime, 30, kNetFrame);
    EXPECT_TRUE(Engine::Testing::RunUntilAnswered(
        runtime, [] { return Services() && !Services()->UploadInFlight(); }, 20000, kNetFrame));
}

// Counts uploads only: the sync's reads also go to the storage but aren't POSTs. Tests compare the
// count before and after a step.
int Posts(const Tools::BackendStandIn& standIn) {
    int posts = 0;
    for (const auto& request : standIn.Requests("/storage/"))
        if (request.method == "POST") ++posts;
    return posts;
}

// The path depends on the user id alone, so both devices reach the same object. Needs a running
// game with its cloud save service, and a login before it.
std::string ObjectPath() { return "cloud-save-brask/" + Services()->UserId(); }

// The completed levels of the game database inside a stored archive.
int CompletedLevelsIn(const Tools::BackendStandIn& standIn, const std::string& path, const fs::path& scratch) {
    // -1 stands for a missing object or, at the end, an archive without a game database; 0 would
    // mean a database with no completed level.
    const auto object = standIn.Object(path);
    if (!object) return -1;
    Quintara::Persistence::SaveFileEncoder encoder(scratch);
    const auto save = encoder.Decode(std::vector<uint8_t>(object->bytes.begin(), object->bytes.end()));
    for (const auto& [file, bytes] : save.FilesInSave) {
        // Compares the bare file name, so a folder in front of it in the archive doesn't matter.
        if (fs::path(file).filename() != "GamePersistence.db") continue;
        fs::create_directories(scratch);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the query opens it.
        std::ofstream(scratch / "GamePersistence.db", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return CompletedLevels(scratch);
    }
    return -1;
}

// Device A wins the first level of "Easy" and uploads; returns the cloud object's path.
std::string DeviceAWinsAndUploads(CloudSaveBootTest& test, const fs::path& a) {
    // Filled inside the boot, while the services needed for the path exist. It stays empty if the
    // login client is missing, so callers check for a fatal failure before using it.
    std::string path;
    BootHarness::Boot(a, test.Device(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        LogIn(runtime);
        auto client = GameServices::GetService<ICloudSaveClient>();
        ASSERT_TRUE(client);
        // The first sync finds no cloud save: the local one stays and nothing is uploaded.
        EXPECT_EQ(Await(runtime, client->Sync()), QuintaraCloudSyncResult::Local);
        EXPECT_TRUE(client->IsSynced());
        path = ObjectPath();
        // Played after the sync, which uploads nothing itself: the upload that the tests look for
        // comes from this win.
        WinLevel(runtime, "Easy", 0);
        SettleUploads(runtime);
    });
    return path;
}

// Device B wins two other levels before it logs in, so its save and the cloud's disagree.
void DeviceBPlaysOffline(CloudSaveBootTest& test, const fs::path& b) {
    BootHarness::Boot(b, test.Device(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        // Indexes 1 and 2, while A wins index 0: the two saves share no level, and their counts, 2
        // and 1, tell the sides of the popup apart.
        WinLevel(runtime, "Easy", 1);
        WinLevel(runtime, "Easy", 2);
    });
}

// Syncs B and answers the conflict popup by tapping a side and the confirm button.
struct ConflictSeen {
    std::string levelsLocal, levelsCloud;
    bool popupShown = false;
};

// Returns while the sync may still be running and hands its task out through the last parameter;
// the caller awaits the answer. An early return leaves popupShown false or the choice unmade.
ConflictSeen SyncAndChoose(Engine::Runtime& runtime, Engine::UiSystem& ui, const char* side,
                           KVKit::Task<QuintaraCloudSyncResult>& sync) {
    ConflictSeen seen;
    LogIn(runtime);
    auto client = GameServices::GetService<ICloudSaveClient>();
    EXPECT_TRUE(client);
    if (!client) return seen;
    // Not awaited here, because the sync can't answer until the player has chosen a side in the
    // popup.
    sync = client->Sync();
    Quintara::Cloud::SolveSaveConflictGraphics* popup = nullptr;
    seen.popupShown = Engine::Testing::RunUntilAnswered(
        runtime,
        [&] {
            popup = Engine::FindObjectOfType<Quintara::Cloud::SolveSaveConflictGraphics>();
            return popup != nullptr;
        },
        20000, kNetFrame);
    if (!seen.popupShown) return seen;
    Engine::Testing::StepFrames(runtime, 40);  // the opening animation
    // Read before the taps, while the popup is sure to be there.
    seen.levelsLocal = popup->clearedLevelsLocal ? popup->clearedLevelsLocal->text : "";
    seen.levelsCloud = popup->clearedLevelsCloud ? popup->clearedLevelsCloud->text : "";
    auto* root = popup->gameObject();
    // Searched under the popup's own root, so an object of the same name on another screen isn't
    // tapped.
    auto* pick = FindUnder(*root, side);
    auto* confirm = FindUnder(*root, "ConfirmButton");
    EXPECT_TRUE(pick && confirm);
    if (!pick || !confirm) return seen;
    BootHarness::Click(runtime, ui, *pick);
    BootHarness::Click(runtime, ui, *confirm);
    return seen;
}

TEST_F(CloudSaveBootTest, TheCloudSidesProgressReplacesTheOtherDevicesAfterARestart) {
    Engine::Testing::TempDir a, b, scratch;
    FirstStart(a.Path());
    const std::string path = DeviceAWinsAndUploads(*this, a.Path());
    // An ASSERT that fails inside the helper ends only the helper; this check ends the test too.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(CompletedLevelsIn(*standIn, path, scratch.Path() / "a"), 1) << "A's win is in the cloud";
    // The ids are kept, not just the count, to prove later that B holds A's level and not one of
    // its own.
    const auto aLevels = CompletedIds(a.Path());
    ASSERT_EQ(aLevels.size(), 1u);

    FirstStart(b.Path());
    DeviceBPlaysOffline(*this, b.Path());
    ASSERT_EQ(CompletedLevels(b.Path()), 2);
    // Counted after B's offline play and before its login, so an upload caused by the sync or the
    // choice would show.
    const int uploadsBefore = Posts(*standIn);

    int starsAfterRestart = -1;
    BootHarness::Boot(b.Path(), Device(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        // Holding the old service keeps its address from being reused, so a different pointer
        // below proves that the services were made anew.
        auto before = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        // A placeholder that is already completed; SyncAndChoose replaces it once the sync starts.
        KVKit::Task<QuintaraCloudSyncResult> sync = KVKit::Task<QuintaraCloudSyncResult>::FromCanceled();
        const auto seen = SyncAndChoose(runtime, ui, "CloudSave", sync);
        ASSERT_TRUE(seen.popupShown);
        EXPECT_EQ(seen.levelsLocal, "2");
        EXPECT_EQ(seen.levelsCloud, "1");
        // The sync answers Remote before the restore shuts the game down and starts it again.
        EXPECT_EQ(Await(runtime, sync), QuintaraCloudSyncResult::Remote);
        // The map alone proves nothing, as B was already on it before the restore; the service
        // must have changed as well.
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime,
            [&] {
                auto now = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
                return now && now != before && MapArrived();
            },
            20000, kNetFrame))
            << "the app never came back after the restore";
        EXPECT_EQ(CompletedIds(b.Path()), aLevels);
        starsAfterRestart = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>()->CurrentStars();
    });
    // Choosing the cloud side uploads nothing.
    EXPECT_EQ(Posts(*standIn), uploadsBefore);
    // Checked again after the game has closed, in case the shutdown wrote the old progress back.
    EXPECT_EQ(CompletedIds(b.Path()), aLevels);
    EXPECT_EQ(starsAfterRestart, 1);
    // No copy of the cloud's database stays behind.
    EXPECT_FALSE(fs::exists(b.Path() / "GamePersistence_tmpConflictSaveCloud.db"));

    // A later start of B shows A's progress on its map.
    int stars = -1;
    BootHarness::Boot(b.Path(), Device(), [&](Engine::Runtime&, Engine::UiSystem&) {
        stars = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>()->CurrentStars();
    });
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(CompletedIds(b.Path()), aLevels);
}

TEST_F(CloudSaveBootTest, TheLocalSideKeepsThisDevicesProgressAndUploadsIt) {
    Engine::Testing::TempDir a, b, scratch;
    FirstStart(a.Path());
    const std::string path = DeviceAWinsAndUploads(*this, a.Path());
    ASSERT_FALSE(HasFatalFailure());
    FirstStart(b.Path());
    DeviceBPlaysOffline(*this, b.Path());
    const auto bLevels = CompletedIds(b.Path());
    ASSERT_EQ(bLevels.size(), 2u);

    BootHarness::Boot(b.Path(), Device(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        KVKit::Task<QuintaraCloudSyncResult> sync = KVKit::Task<QuintaraCloudSyncResult>::FromCanceled();
        const auto seen = SyncAndChoose(runtime, ui, "LocalSave", sync);
        ASSERT_TRUE(seen.popupShown);
        EXPECT_EQ(Await(runtime, sync), QuintaraCloudSyncResult::Local);
        // The answer Local comes before the upload is known to be stored, so the archive is read
        // only after this wait.
        SettleUploads(runtime);
        EXPECT_TRUE(GameServices::GetService<ICloudSaveClient>()->IsSynced());
    });
    EXPECT_EQ(CompletedIds(b.Path()), bLevels);
    // A's path serves for B too, as both use one account; the count there goes from A's 1 to B's
    // 2.
    EXPECT_EQ(CompletedLevelsIn(*standIn, path, scratch.Path() / "b"), 2) << "B's save replaced the cloud's";
}

// An archive as bytes: its JSON header, then the files' bytes in order.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& files) {
    // Names, sizes and contents grow in the same loop, so their order agrees. Files "a" with "xy"
    // and "b" with "z" give the order "a","b", the sizes 2 and 1, and the bytes "xyz". Names go
    // into the JSON unescaped and must hold no quotes or backslashes.
    std::string order, sizes, bytes;
    for (const auto& [name, content] : files) {
        order += (order.empty() ? "" : ",") + ("\"" + name + "\"");
        sizes += (sizes.empty() ? "" : ",") + ("\"" + name + "\":" + std::to_string(content.size()));
        bytes += content;
    }
    return R"({"engine":"Linux","order":[)" + order + R"(],"sizes":{)" + sizes +
           R"(},"metadataVersion":2,"contentsVersion":0,"kvVersion":0,"gameInformationText":"",)"
           R"("cloudSaveID":"planted","timestamp":"2026-01-01T00:00:00.0000000Z"})" +
           bytes;
}

TEST_F(CloudSaveBootTest, AnArchiveLeavingTheDataFolderOrWithoutAGameDatabaseIsRefusedAndTheLocalSaveStays) {
    Engine::Testing::TempDir b;
    FirstStart(b.Path());
    DeviceBPlaysOffline(*this, b.Path());
    const auto bLevels = CompletedIds(b.Path());
    std::string database;
    {
        // Read in a block of its own, so the file is closed before the next boot opens the
        // database.
        std::ifstream in(b.Path() / "GamePersistence.db", std::ios::binary);
        database.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string archive;
        const char* refusal;  // what the log says
    };
    // The first case carries B's real database, which leaves the entry's path as the reason for
    // refusal; the second has a harmless path but lacks the game database.
    const std::vector<Case> cases{
        {"an entry outside the data folder", Archive({{"../GamePersistence.db", database}}),
         "Remote save was not in a valid format"},
        {"no game database", Archive({{"KVDatabase.db", "not a database"}}), "Remote save lacks GamePersistence.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so a refusal logged by the previous one can't pass for this
        // one's.
        Console().clear();
        BootHarness::Boot(b.Path(), Device(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
            LogIn(runtime);
            // The player's own upload of an archive some other program made.
            bool stored = false;
            auto storage = KVKit::KVApp::CloudStorage;
            ASSERT_TRUE(storage);
            // A failed upload is reported by the Catch and leaves stored false, so the wait below
            // runs out and ends this boot's steps.
            storage->UploadFile(ObjectPath(), std::vector<uint8_t>(c.archive.begin(), c.archive.end()), {})
                .Then([&] { stored = true; })
                .Catch([](const std::exception& e) { ADD_FAILURE() << e.what(); });
            ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
                runtime, [&] { return stored; }, 20000, kNetFrame));
            auto client = GameServices::GetService<ICloudSaveClient>();
            EXPECT_EQ(Await(runtime, client->Sync()), QuintaraCloudSyncResult::Fail);
            EXPECT_FALSE(client->IsSynced());
            // A refused archive must not reach the player as a choice.
            EXPECT_FALSE(Engine::FindObjectOfType<Quintara::Cloud::SolveSaveConflictGraphics>());
        });
        bool told = false;
        for (const auto& line : Console()) told = told || line.find(c.refusal) != std::string::npos;
        EXPECT_TRUE(told) << Tail();
        EXPECT_EQ(CompletedIds(b.Path()), bLevels);
        // The place where the "../" entry would have landed, one folder above B's data.
        EXPECT_FALSE(fs::exists(b.Path().parent_path() / "GamePersistence.db"));
    }
}

}  // namespace
