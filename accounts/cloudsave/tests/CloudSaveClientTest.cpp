/*
 * Drives the cloud save client with a scripted login, scripted services and recording hooks, so
 * that each way a sync, an upload or a notice can end is chosen by the test. The fixture registers
 * the login, and Make builds a client whose hooks write restarts, states and popups into fixture
 * fields. A test scripts the answers, makes the client, waits for its tasks through Run, and then
 * compares the results with those fields and with the calls the services recorded.
 */
#include "accounts/cloudsave/CloudSaveClient.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/login/ISocialLoginProvider.h"
#include "accounts/testsupport/AccountsFixture.h"
#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "framework/errors/KVException.h"
#include "startup/services/GameServices.h"

namespace Quintara::Accounts {
namespace {

using KVKit::KVException;
using KVKit::KVStatusCode;
using Persistence::SaveFile;
using ServiceLocator::GameServices;
using SavePtr = std::shared_ptr<SaveFile>;

// A login that starts logged in and answers each request with a finished task, so no test has to
// wait for it. Only loggedIn and logouts carry state; the Apple calls and the provider setter
// change nothing.
class ScriptedLogin : public Login::ISocialLoginProvider {
public:
    bool IsValidIOSVersion() const override { return false; }
    std::optional<Providers> LoggedInProvider() const override { return std::nullopt; }
    void SetLoggedInProvider(std::optional<Providers>) override {}
    // The assignment is also the argument: it marks the player as logged in and passes true as the
    // answer.
    KVKit::Task<bool> FacebookLogin() override { return KVKit::Task<bool>::FromResult(loggedIn = true); }
    KVKit::Task<bool> FacebookLogout() override { return Logout(); }
    KVKit::Task<bool> AppleLogin() override { return KVKit::Task<bool>::FromResult(false); }
    KVKit::Task<bool> AppleLogout() override { return KVKit::Task<bool>::FromResult(false); }
    // The count shows that the client itself logged the player out, which loggedIn alone could not
    // tell from a test setting it.
    KVKit::Task<bool> Logout() override {
        ++logouts;
        loggedIn = false;
        return KVKit::Task<bool>::FromResult(true);
    }
    bool IsLoggedIn() const override { return loggedIn; }
    std::optional<std::string> GetUserName() const override { return std::nullopt; }
    bool loggedIn = true;
    int logouts = 0;
};

// Cloud-save services whose downloads, syncs and uploads the test answers.
class ScriptedServices : public DisabledCloudSaveServices {
public:
    // The promise stays in the list and a copy goes to the caller. Resolving the listed one later
    // therefore answers the caller, which is how a held upload is finished.
    KVKit::Promise<SavePtr> Upload(bool) override {
        uploads.emplace_back();
        if (!holdUploads) uploads.back().Resolve(std::make_shared<SaveFile>());
        return uploads.back();
    }
    // An answer takes precedence over an error. With neither set the promise returned stays
    // pending, like a conflict the player has not answered.
    KVKit::Promise<std::shared_ptr<CloudSaveSyncInfo>> Sync(bool) override {
        ++syncs;
        if (syncAnswer) return KVKit::Promise<std::shared_ptr<CloudSaveSyncInfo>>::Resolved(syncAnswer);
        if (syncError) return KVKit::Promise<std::shared_ptr<CloudSaveSyncInfo>>::Rejected(syncError);
        return {};
    }
    // The folder's entry picks one of three answers: no entry leaves the promise pending, a null
    // entry delivers an empty save, and any other entry is the rejection itself.
    KVKit::Promise<SavePtr> DownloadFromFolder(const std::string& folder) override {
        // Recorded before the answer is chosen, so an empty list proves that no download was even
        // asked for.
        downloads.push_back(folder);
        const auto it = folders.find(folder);
        if (it == folders.end()) return {};  // never answers
        if (it->second) return KVKit::Promise<SavePtr>::Rejected(it->second);
        return KVKit::Promise<SavePtr>::Resolved(std::make_shared<SaveFile>());
    }
    static std::exception_ptr NotFound() {
        return std::make_exception_ptr(KVException("missing", KVStatusCode::FILE_NOT_FOUND));
    }

    bool holdUploads = false;
    std::vector<KVKit::Promise<SavePtr>> uploads;
    int syncs = 0;
    std::shared_ptr<CloudSaveSyncInfo> syncAnswer;
    std::exception_ptr syncError;
    std::vector<std::string> downloads;
    std::map<std::string, std::exception_ptr> folders;  // null: a save is there
};

// Shared state for the client tests. The doubles are built anew for each test, while a test that
// loops over cases has to reset what the cases share.
class CloudSaveClientTest : public Testing::AccountsFixture {
protected:
    // Sets up the plain successful path: a save lies in the current folder and the sync answers
    // Local. A test that only makes a client and syncs gets that result.
    void SetUp() override {
        AccountsFixture::SetUp();
        GameServices::RegisterService<Login::ISocialLoginProvider>(login);
        Analytics::KVAnalytics::Instance().SetRecorder(recorder);
        services->folders["cloud-save-brask/"] = nullptr;
        services->syncAnswer = Answer(CloudSaveConflictSolution::Local);
    }
    // The client goes first, while the registered login and the base fixture still exist for
    // whatever its destruction needs.
    void TearDown() override {
        client.reset();
        GameServices::Clear();
        AccountsFixture::TearDown();
    }

    // Replaces the fixture's client. The hooks hold the fixture and not copies of its fields, so
    // the client receives whatever services the field holds at the moment it asks.
    std::shared_ptr<CloudSaveClient> Make() {
        CloudSaveClient::Hooks hooks;
        hooks.cloudSave = [this] { return services; };
        // Keeps the client's listener so a test can announce a credit change by calling it. Ending
        // the subscription empties the field, so an empty creditListener means the client has
        // stopped listening.
        hooks.listenToCredits = [this](std::function<void(const std::string&)> listener) {
            creditListener = listener;
            return Engine::Subscription([this] { creditListener = nullptr; });
        };
        hooks.restartForMigration = [this] { ++restarts; };
        hooks.setCloudMigrationCompleted = [this](bool done) { migrationFlag = done; };
        hooks.changeCloudSaveState = [this](int state) { states.push_back(state); };
        // The notice closes as soon as it opens. Without the call to onClose, a task that waits
        // for the player to dismiss it would not finish.
        hooks.openFailedPopup = [this](int type, std::function<void()> onClose) {
            popups.push_back(type);
            onClose();
        };
        client = std::make_shared<CloudSaveClient>(hooks);
        return client;
    }
    static std::shared_ptr<CloudSaveSyncInfo> Answer(CloudSaveConflictSolution solution) {
        auto info = std::make_shared<CloudSaveSyncInfo>();
        info->ConflictSolution = solution;
        info->SaveFile = std::make_shared<SaveFile>();
        return info;
    }
    // Waits for the task and returns its result. A task that failed, or did not finish within the
    // limit, yields a default T instead of throwing, and the latter also fails the test.
    template <class T>
    T Run(KVKit::Task<T> task) {
        EXPECT_TRUE(Until([&] { return task.IsCompleted(); }, 30000));
        if constexpr (!std::is_void_v<T>) return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }
    QuintaraCloudSyncResult Synced() { return Run(client->Sync()); }

    std::shared_ptr<ScriptedLogin> login = std::make_shared<ScriptedLogin>();
    std::shared_ptr<ScriptedServices> services = std::make_shared<ScriptedServices>();
    std::shared_ptr<Analytics::AnalyticsRecorder> recorder = std::make_shared<Analytics::AnalyticsRecorder>();
    std::shared_ptr<CloudSaveClient> client;
    std::function<void(const std::string&)> creditListener;
    int restarts = 0;
    std::optional<bool> migrationFlag;
    std::vector<int> states;
    std::vector<int> popups;
};

// Each case scripts the folders first and the sync answer second, then checks the result together
// with its side effects: the synced flag, logouts and restarts.
TEST_F(CloudSaveClientTest, EachWayASyncCanEndGivesItsResult) {
    struct Case {
        const char* name;
        std::map<std::string, std::exception_ptr> folders;
        std::shared_ptr<CloudSaveSyncInfo> answer;
        std::exception_ptr error;
        QuintaraCloudSyncResult result;
        bool synced;
        int logouts;
        int restarts;
    };
    // Used in two cases on purpose. Coming from the sync it means the player cancelled, and the
    // client logs out once; coming from the download it gives the same result without a logout.
    const auto cancelled =
        std::make_exception_ptr(KVException("User chose to cancel", KVStatusCode::OPERATION_CANCELLED));
    const auto failed = std::make_exception_ptr(KVException("broken", KVStatusCode::ERROR_OPERATION));
    // With both folders missing the sync still runs and ends as Local. With a save only in the old
    // folder neither answer nor error is set, so a call to Sync would stay pending; getting
    // Migration shows that the client stops before it.
    const std::vector<Case> cases{
        {"local",
         {{"cloud-save-brask/", nullptr}},
         Answer(CloudSaveConflictSolution::Local),
         nullptr,
         QuintaraCloudSyncResult::Local,
         true,
         0,
         0},
        {"remote",
         {{"cloud-save-brask/", nullptr}},
         Answer(CloudSaveConflictSolution::Remote),
         nullptr,
         QuintaraCloudSyncResult::Remote,
         true,
         0,
         0},
        {"equal",
         {{"cloud-save-brask/", nullptr}},
         Answer(CloudSaveConflictSolution::Ignore),
         nullptr,
         QuintaraCloudSyncResult::Ignore,
         true,
         0,
         0},
        {"player cancels",
         {{"cloud-save-brask/", nullptr}},
         nullptr,
         cancelled,
         QuintaraCloudSyncResult::Cancel,
         false,
         1,
         0},
        {"sync fails", {{"cloud-save-brask/", nullptr}}, nullptr, failed, QuintaraCloudSyncResult::Fail, false, 0, 0},
        {"no cloud save at all",
         {{"cloud-save-brask/", ScriptedServices::NotFound()}, {"cloud-save/", ScriptedServices::NotFound()}},
         Answer(CloudSaveConflictSolution::Local),
         nullptr,
         QuintaraCloudSyncResult::Local,
         true,
         0,
         0},
        {"only the old generation's",
         {{"cloud-save-brask/", ScriptedServices::NotFound()}, {"cloud-save/", nullptr}},
         nullptr,
         nullptr,
         QuintaraCloudSyncResult::Migration,
         false,
         0,
         1},
        {"download fails",
         {{"cloud-save-brask/", failed}},
         nullptr,
         nullptr,
         QuintaraCloudSyncResult::Fail,
         false,
         0,
         0},
        {"download cancelled",
         {{"cloud-save-brask/", cancelled}},
         nullptr,
         nullptr,
         QuintaraCloudSyncResult::Cancel,
         false,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New services discard the defaults from SetUp, so each case sees only its own folders and
        // answers. They must be in place before the client is made and synced.
        services = std::make_shared<ScriptedServices>();
        services->folders = c.folders;
        services->syncAnswer = c.answer;
        services->syncError = c.error;
        login->loggedIn = true;
        // The login and the restart counter outlive a case, so both are reset to keep the counts
        // per case.
        login->logouts = 0;
        restarts = 0;
        Make();
        EXPECT_EQ(Synced(), c.result);
        EXPECT_EQ(client->IsSynced(), c.synced);
        EXPECT_EQ(login->logouts, c.logouts);
        EXPECT_EQ(restarts, c.restarts);
        if (c.restarts) {
            // An unset flag does not equal false, so this also proves that the hook was called.
            EXPECT_EQ(migrationFlag, false);
        }
    }
}

// Covers two refusals and one timeout, all ending in Fail. The log text tells the refusals apart,
// since the result alone cannot.
TEST_F(CloudSaveClientTest, ASyncIsRefusedWithoutALoginOrWhileAnotherRuns) {
    Make();
    login->loggedIn = false;
    EXPECT_EQ(Synced(), QuintaraCloudSyncResult::Fail);
    EXPECT_NE(AllLogText().find(CloudSaveClient::NOT_LOGGED_IN), std::string::npos);
    EXPECT_TRUE(services->downloads.empty());

    login->loggedIn = true;
    services->folders.clear();  // the download never answers
    auto first = client->Sync();
    // The first sync is still waiting for its download, so this second one is turned away at once
    // and leaves the first running.
    EXPECT_EQ(Synced(), QuintaraCloudSyncResult::Fail);
    EXPECT_NE(AllLogText().find(CloudSaveClient::ALREADY_SYNCING), std::string::npos);
    // The first gives up after ten seconds.
    Frames(550, 1.0 / 60);
    // 550 frames of 1/60 second are about 9.2 seconds, still inside the limit; the next 100 bring
    // the total to about 10.8 and past it.
    EXPECT_FALSE(first.IsCompleted());
    Frames(100, 1.0 / 60);
    EXPECT_EQ(Run(first), QuintaraCloudSyncResult::Fail);
    EXPECT_FALSE(client->IsSynced());
    // The download never answered, so the client must not have gone on to the sync step.
    EXPECT_EQ(services->syncs, 0);
}

// Follows the number of uploads that reach the services through each state of the client: before a
// sync, after it, with uploads held, and after the login is lost.
TEST_F(CloudSaveClientTest, UploadsWaitForASyncAndTheLoginButForcedOnesDoNot) {
    Make();
    // An upload asked for before a sync still completes; it just never reaches the services.
    Run(client->Upload());
    creditListener("kCreditSoftCurrency");
    // Gives an upload caused by the credit change time to show up, so that the empty list means
    // something.
    Frames(5, 0.001);
    EXPECT_TRUE(services->uploads.empty()) << "not synced yet";
    Run(client->ForceUpload());
    EXPECT_EQ(services->uploads.size(), 1u);

    EXPECT_EQ(Synced(), QuintaraCloudSyncResult::Local);
    Run(client->Upload());
    EXPECT_EQ(services->uploads.size(), 2u);
    creditListener("kCreditSoftCurrency");
    // The upload that follows a credit change need not start within the listener's call, so it is
    // waited for.
    ASSERT_TRUE(Until([&] { return services->uploads.size() == 3; }));
    // One state change per upload sent: the forced one, the plain one and the one from the
    // credits. The two requests before the sync left none.
    EXPECT_EQ(states, (std::vector<int>{CloudSaveClient::CloudSaveStateActive, CloudSaveClient::CloudSaveStateActive,
                                        CloudSaveClient::CloudSaveStateActive}));

    // Two uploads in a row both reach the services, which send the second after the first.
    services->holdUploads = true;
    auto one = client->Upload();
    auto two = client->Upload();
    // Must hold before going on, because the next lines index entries 3 and 4.
    ASSERT_TRUE(Until([&] { return services->uploads.size() == 5; }));
    services->uploads[3].Resolve(std::make_shared<SaveFile>());
    services->uploads[4].Resolve(std::make_shared<SaveFile>());
    Run(one);
    Run(two);

    // Having synced is not enough: once the login is gone the count stays at five.
    login->loggedIn = false;
    Run(client->Upload());
    EXPECT_EQ(services->uploads.size(), 5u);
}

// The popup number separates the endings: 1 for a failure, 2 for a cancel, and none for a success.
TEST_F(CloudSaveClientTest, SyncAndDisplayErrorsShowsTheNoticeOfAFailureOrACancel) {
    struct Case {
        std::exception_ptr error;
        std::shared_ptr<CloudSaveSyncInfo> answer;
        bool synced;
        std::vector<int> popups;
    };
    const std::vector<Case> cases{
        {nullptr, Answer(CloudSaveConflictSolution::Ignore), true, {}},
        {std::make_exception_ptr(KVException("no", KVStatusCode::ERROR_OPERATION)), nullptr, false, {1}},
        {std::make_exception_ptr(KVException("cancel", KVStatusCode::OPERATION_CANCELLED)), nullptr, false, {2}},
    };
    for (const auto& c : cases) {
        services = std::make_shared<ScriptedServices>();
        services->folders["cloud-save-brask/"] = nullptr;
        services->syncAnswer = c.answer;
        services->syncError = c.error;
        login->loggedIn = true;
        // The list belongs to the fixture, so the previous case's popup would otherwise be counted
        // here.
        popups.clear();
        Make();
        EXPECT_EQ(Run(client->SyncAndDisplayErrors()), c.synced);
        EXPECT_EQ(popups, c.popups);
        // This differs from a plain Sync, where a failed sync leaves the player logged in.
        EXPECT_EQ(login->loggedIn, c.synced) << "a failed or cancelled sync logs the player out";
    }
}

// Disposes the client in the middle of a sync and checks that the waiting caller still gets an
// answer, while no logout or popup follows.
TEST_F(CloudSaveClientTest, ADisposedClientsWaitsEndWithoutTouchingTheGame) {
    Make();
    services->folders["cloud-save-brask/"] = nullptr;
    services->syncAnswer = nullptr;  // the conflict stays unanswered
    auto sync = client->Sync();
    // The client must already be waiting for the conflict's answer, or Dispose would be tested at
    // an earlier step.
    ASSERT_TRUE(Until([&] { return services->syncs == 1; }));
    client->Dispose();
    EXPECT_EQ(Run(sync), QuintaraCloudSyncResult::Fail);
    EXPECT_FALSE(creditListener) << "the credits are no longer heard";
    EXPECT_EQ(login->logouts, 0);
    EXPECT_TRUE(popups.empty());
}

}  // namespace
}  // namespace Quintara::Accounts
