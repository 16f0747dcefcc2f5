/*
 * Drives the conflict, connect and disconnect popups in loaded scenes, with scripted doubles for
 * the login and the cloud save. SetUp registers the doubles as services and the tests keep the
 * same objects, so a test can set an outcome, press a button, step some frames and then read the
 * call counts. Outcomes have to be set before the press, because the doubles' tasks are finished
 * when they are returned. Tests that loop over outcomes unload the popups at the end of each
 * round, so that a later search cannot find an old one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/ICloudSaveClient.h"
#include "accounts/login/ISocialLoginProvider.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "framework/time/DateTimeTicks.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/cloud/CloudPopupScenes.h"
#include "screens/cloud/SolveSaveConflictGraphics.h"
#include "screens/cloud/WantCloudDesyncGraphics.h"
#include "screens/cloud/WantCloudSyncGraphics.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/FailedActionSceneArguments.h"
#include "screens/tests/PopupTestFixture.h"
#include "startup/services/GameSaveInformation.h"

namespace {

using Quintara::Accounts::QuintaraCloudSyncResult;
using Quintara::Cloud::SolveSaveConflictGraphics;
using Quintara::Cloud::WantCloudDesyncGraphics;
using Quintara::Cloud::WantCloudSyncGraphics;
using Quintara::Persistence::CloudSaveConflictSolution;
using Quintara::Popups::FailedActionType;
using Quintara::ServiceLocator::GameServices;
using Solutions = std::vector<CloudSaveConflictSolution>;

// Takes the present time from the caller, so the same now and hours give the same result each
// time. The conflict test relies on this to build the expected label for the save of 49 hours ago.
KVKit::DateTime HoursAgo(const KVKit::DateTime& now, int hours) {
    using KVKit::DateTimeTicks;
    return DateTimeTicks::FromTicks(DateTimeTicks::ToTicks(now) -
                                    std::int64_t(hours) * 3600 * DateTimeTicks::TicksPerSecond);
}

// A save whose figures are set by the test: levels appears as the cleared levels, packs as the
// crowns.
struct Side : Quintara::Initialization::ISolveConflictFile {
    Side(int levels, int packs, KVKit::DateTime played) : levels_(levels), packs_(packs), played_(played) {}
    int32_t LevelProgression() const override { return levels_; }
    int32_t PackProgression() const override { return packs_; }
    KVKit::DateTime lastPlayedTime() const override { return played_; }
    KVKit::Task<void> ApplySave() override { return KVKit::Task<void>::FromResult(); }
    void Dispose() override {}
    int levels_, packs_;
    KVKit::DateTime played_;
};

// Login double steered by its public flags. The login state is kept apart from the task results,
// so code may ask IsLoggedIn afterwards and get an answer that fits the last call.
struct Login : Quintara::Login::ISocialLoginProvider {
    bool appleAvailable = false;
    bool loginSucceeds = true;
    bool logoutTakesEffect = true;
    bool loggedIn = false;
    int logouts = 0;
    bool IsValidIOSVersion() const override { return appleAvailable; }
    std::optional<Quintara::Accounts::Providers> LoggedInProvider() const override { return std::nullopt; }
    void SetLoggedInProvider(std::optional<Quintara::Accounts::Providers>) override {}
    KVKit::Task<bool> FacebookLogin() override {
        // The state is set before the finished task is returned, so whoever waits on it sees both
        // agree. A failed login also clears a login that was there before.
        loggedIn = loginSucceeds;
        return KVKit::Task<bool>::FromResult(loginSucceeds);
    }
    KVKit::Task<bool> FacebookLogout() override { return Logout(); }
    // Both providers share one path, so loginSucceeds steers the Apple button as well.
    KVKit::Task<bool> AppleLogin() override { return FacebookLogin(); }
    KVKit::Task<bool> AppleLogout() override { return Logout(); }
    KVKit::Task<bool> Logout() override {
        // Counted before the outcome is looked at, so an attempt that has no effect counts too. In
        // that case loggedIn keeps its value and the task gives false.
        ++logouts;
        if (logoutTakesEffect) loggedIn = false;
        return KVKit::Task<bool>::FromResult(logoutTakesEffect);
    }
    bool IsLoggedIn() const override { return loggedIn; }
    std::optional<std::string> GetUserName() const override { return std::nullopt; }
};

// Cloud save double that answers Sync with the chosen result and counts the calls.
struct Client : Quintara::Accounts::ICloudSaveClient {
    std::optional<QuintaraCloudSyncResult> result;  // none: the sync throws
    int syncs = 0;
    bool IsSynced() const override { return false; }
    KVKit::Task<std::shared_ptr<Quintara::Persistence::SaveFile>> DownloadFromLegacyCloud() override {
        return KVKit::Task<std::shared_ptr<Quintara::Persistence::SaveFile>>::FromResult(nullptr);
    }
    KVKit::Task<QuintaraCloudSyncResult> Sync() override {
        // Counted before the throw, so the case where the sync throws still expects one sync. The
        // exception leaves the call itself, before there is a task to wait on.
        ++syncs;
        if (!result) throw std::runtime_error("no network");
        return KVKit::Task<QuintaraCloudSyncResult>::FromResult(*result);
    }
    // Not counted in syncs: a popup that went through this call would fail the checks on the sync
    // count.
    KVKit::Task<bool> SyncAndDisplayErrors() override { return KVKit::Task<bool>::FromResult(false); }
    KVKit::Task<void> Upload() override { return KVKit::Task<void>::FromResult(); }
    KVKit::Task<void> ForceUpload() override { return Upload(); }
    void LogCloudSaveDisconnectAnalytics() override {}
    void Dispose() override {}
};

class CloudPopupsTest : public PopupTesting::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The game's own text table is read from the source tree, and the language is set to
        // English whatever an earlier test chose, since some checks look for English words.
        std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
        std::stringstream texts;
        texts << in.rdbuf();
        OstrelLocalization::UI::Localization::AddLocalizationStrings(texts.str());
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        Quintara::Cloud::CloudPopupScenes::RegisterScenes();
        // The services share the fixture's objects, so changing login or client later in a test
        // changes what the popup gets.
        GameServices::RegisterService<Quintara::Login::ISocialLoginProvider>(login);
        GameServices::RegisterService<Quintara::Accounts::ICloudSaveClient>(client);
    }

    // Opens the conflict popup over the two sides, answers recorded.
    SolveSaveConflictGraphics* OpenConflict(const KVKit::DateTime& now) {
        auto arguments = std::make_shared<Quintara::Initialization::SolveSaveConflictSceneArguments>();
        // 47 and 49 hours lie one hour to each side of the 48 at which the text changes from a
        // time since to a date.
        arguments->ConflictComparer = std::make_shared<Quintara::Initialization::SaveConflictComparer>(
            std::make_shared<Side>(12, 2, HoursAgo(now, 47)), std::make_shared<Side>(30, 5, HoursAgo(now, 49)));
        // The answers are appended, not overwritten, so comparing the whole list also catches one
        // given twice.
        arguments->SolveConflict = [this](CloudSaveConflictSolution solution) { answers.push_back(solution); };
        SolveSaveConflictGraphics::OpenPopup(arguments);
        SolveSaveConflictGraphics* popup = nullptr;
        // The predicate stores what it finds and tests it in one go. Finding the popup comes
        // before its opening has ended, hence the second wait below.
        runtime.RunUntil([&] { return (popup = Find<SolveSaveConflictGraphics>("PopupSolveCloudSaveConflict")); }, 5,
                         PopupTesting::kFrame);
        // A failed wait is reported here but does not end the test; the popup may then be null,
        // which is why the callers assert on it.
        EXPECT_TRUE(popup && RunUntilOpen(popup));
        return popup;
    }
    // True once the scene is unloaded, not when the closing begins. Pointers into the popup must
    // not be used after that.
    bool Closed(const std::string& scene) {
        return runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 120, PopupTesting::kFrame);
    }
    // Takes the popups away, the one on top first.
    void UnloadAll() {
        // The failure notice comes first because it lies over the connect or disconnect popup that
        // raised it. The frames after each unload let it take effect before the next scene is
        // looked at.
        for (const auto& [bundle, scene] : std::vector<std::pair<std::string, std::string>>{
                 {"popup-action-fail", "PopupActionFail"},
                 {"popup-want-cloudsync", "PopupWantCloudSync"},
                 {"popup-want-cloud-desync", "PopupWantCloudDesync"},
                 {"solve-cloudsave-conflict", "PopupSolveCloudSaveConflict"}})
            if (Engine::SceneManager::IsSceneLoaded(scene)) {
                loader->UnloadScene(bundle, scene);
                Frames(2);
            }
    }
    // The failure notice on screen, if one is.
    std::optional<FailedActionType> Failure() {
        // Gives no value both when no notice is found and when the notice has no arguments yet.
        auto* notice = Find<Quintara::Popups::FailedActionGraphics>("PopupActionFail");
        if (!notice || !notice->sceneArguments) return std::nullopt;
        return notice->sceneArguments->failedActionType;
    }

    std::shared_ptr<Login> login = std::make_shared<Login>();
    std::shared_ptr<Client> client = std::make_shared<Client>();
    // What the conflict popup answered, in order. A test that opens it more than once clears this
    // in between.
    Solutions answers;
};

// The popup shows both sides; a save played 47 hours ago is told in a sentence, one of 49 hours
// by its date. Confirm does nothing before a side is picked; picks may change; the last one is
// the answer, given once, and the popup closes.
TEST_F(CloudPopupsTest, TheConflictPopupShowsBothSidesAndAnswersThePickedOne) {
    // Read once and passed on, so the popup's saves and the expected label below are built from
    // the same moment.
    const auto now = KVKit::DateTime::UtcNow();
    auto* popup = OpenConflict(now);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->clearedLevelsLocal->text, "12");
    EXPECT_EQ(popup->totalCrownsLocal->text, "2");
    EXPECT_EQ(popup->clearedLevelsCloud->text, "30");
    EXPECT_EQ(popup->totalCrownsCloud->text, "5");
    EXPECT_NE(popup->lastPlayedTextLocal->text.find(" ago"), std::string::npos) << popup->lastPlayedTextLocal->text;
    EXPECT_EQ(popup->lastPlayedTextCloud->text,
              Quintara::DailyLevel::DateTimeLocalization::GetTimestampLabel(HoursAgo(now, 49)).value_or("?"));

    EXPECT_FALSE(popup->confirmButton->interactable);
    // Called directly, past the button that cannot be pressed, so this tests the method's own
    // check for a pick. The frames after it give a wrong close or answer time to show.
    popup->Confirm();
    Frames(2);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(popup->IsOpen());

    // Two picks in a row show that they exclude each other: the cloud pick has to clear the local
    // animator's flag as well as set its own.
    popup->PickLocal();
    EXPECT_TRUE(popup->confirmButton->interactable);
    EXPECT_TRUE(popup->selectLocalAnimator->GetBool("Selected"));
    EXPECT_FALSE(popup->selectCloudAnimator->GetBool("Selected"));
    popup->PickCloud();
    EXPECT_FALSE(popup->selectLocalAnimator->GetBool("Selected"));
    EXPECT_TRUE(popup->selectCloudAnimator->GetBool("Selected"));
    popup->Confirm();
    // The second call comes while the popup is already on its way out and must not add an answer.
    popup->Confirm();
    EXPECT_TRUE(Closed("PopupSolveCloudSaveConflict"));
    // The cloud side is reported as Remote. The earlier local pick leaves no trace in the list.
    EXPECT_EQ(answers, Solutions{CloudSaveConflictSolution::Remote});
    EXPECT_TRUE(Unlocked());
}

// However the player backs out, the conflict gets Cancel, once: the cancel button after a pick,
// the back key, and the popup's scene going away without an answer.
TEST_F(CloudPopupsTest, BackingOutOfTheConflictAnswersCancelOnce) {
    const auto now = KVKit::DateTime::UtcNow();
    auto* popup = OpenConflict(now);
    ASSERT_TRUE(popup);
    // A side is picked first to show that cancelling drops it: the answer has to be Cancel, not
    // the local save.
    popup->PickLocal();
    popup->CancelSync();
    EXPECT_TRUE(Closed("PopupSolveCloudSaveConflict"));
    EXPECT_EQ(answers, Solutions{CloudSaveConflictSolution::Cancel});

    // Emptied before each further way out, so each one is held to exactly one answer of its own.
    answers.clear();
    ASSERT_TRUE(OpenConflict(now));
    PressBack();
    EXPECT_TRUE(Closed("PopupSolveCloudSaveConflict"));
    EXPECT_EQ(answers, Solutions{CloudSaveConflictSolution::Cancel});

    answers.clear();
    ASSERT_TRUE(OpenConflict(now));
    UnloadAll();  // the scene goes without an answer
    // No button or key was used in this round, so the answer has to come from the popup being
    // taken down.
    EXPECT_EQ(answers, Solutions{CloudSaveConflictSolution::Cancel});
}

// The game's save manager asks its conflicts through this popup once the scenes are registered.
TEST_F(CloudPopupsTest, TheSaveManagerOpensTheConflictPopup) {
    Quintara::Initialization::GameSaveInformation::ResetForTesting();
    // SetUp made this call before the reset above, so it is made again for the state after the
    // reset.
    Quintara::Cloud::CloudPopupScenes::RegisterScenes();
    auto arguments = std::make_shared<Quintara::Initialization::SolveSaveConflictSceneArguments>();
    arguments->ConflictComparer = std::make_shared<Quintara::Initialization::SaveConflictComparer>(
        std::make_shared<Side>(1, 0, KVKit::DateTime::UtcNow()),
        std::make_shared<Side>(2, 0, KVKit::DateTime::UtcNow()));
    // SolveConflict is not set here: no side is picked, and the check ends with the scene being
    // loaded.
    SolveSaveConflictGraphics::OpenPopup(arguments);
    Frames(3);
    EXPECT_TRUE(Engine::SceneManager::IsSceneLoaded("PopupSolveCloudSaveConflict"));
}

// Gives LastPlayedText its own now, so the result does not depend on the clock. 47 hours is the
// last value tried that is told as a time since, and 48 the first told as a date: from 10 March
// 12:00 that is 8 March 12:00. The 720 hours of the last value lead back to 8 February.
TEST_F(CloudPopupsTest, TheLastPlayedTextShowsTheDateFromTwoDaysOnElseTheTimeSince) {
    const KVKit::DateTime now{.Year = 2026, .Month = 3, .Day = 10, .Hour = 12, .Kind = KVKit::DateTimeKind::Utc};
    for (int hours : {1, 47, 48, 49, 24 * 30}) {
        const auto played = HoursAgo(now, hours);
        const auto text = SolveSaveConflictGraphics::LastPlayedText(played, now);
        // Strictly below 48, so a save of exactly two days already falls in the date branch.
        if (hours < 48)
            EXPECT_EQ(text, Quintara::DailyLevel::DateTimeLocalization::DoubleUnitTimeSpanBeautify(
                                std::chrono::hours(hours)) +
                                " ago")
                << hours;
        else
            EXPECT_EQ(text, Quintara::DailyLevel::DateTimeLocalization::GetTimestampLabel(played).value_or("?"))
                << hours;
    }
}

// What the connect popup does with each way the login and the sync can end.
TEST_F(CloudPopupsTest, TheConnectPopupFollowsTheLoginAndTheSync) {
    // One row sets the two outcomes, the login's and the sync's, and names what must follow. A row
    // without a sync value makes the client throw.
    struct Case {
        const char* name;
        bool loginSucceeds;
        std::optional<QuintaraCloudSyncResult> sync;
        bool staysOpen;
        std::optional<FailedActionType> failure;
        int logouts;
    };
    // A failed login closes the popup with an error and never reaches the sync, so that row's sync
    // value goes unused. After a login, Local and Ignore close it quietly. Cancel, Fail and a
    // throw keep it open, show a notice and log the player out again. In the cancel row that means
    // no completion, one sync, one logout and the CloudSyncCancel notice.
    const std::vector<Case> cases = {
        {"login fails", false, QuintaraCloudSyncResult::Local, false, FailedActionType::CloudSyncError, 0},
        {"local", true, QuintaraCloudSyncResult::Local, false, std::nullopt, 0},
        {"ignore", true, QuintaraCloudSyncResult::Ignore, false, std::nullopt, 0},
        {"remote: the app restarts", true, QuintaraCloudSyncResult::Remote, true, std::nullopt, 0},
        {"cancel", true, QuintaraCloudSyncResult::Cancel, true, FailedActionType::CloudSyncCancel, 1},
        {"fail", true, QuintaraCloudSyncResult::Fail, true, FailedActionType::CloudSyncError, 1},
        {"sync throws", true, std::nullopt, true, FailedActionType::CloudSyncError, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        login->loginSucceeds = c.loginSucceeds;
        // The doubles live through the whole loop, so their counts start from zero in each row.
        login->logouts = 0;
        client->result = c.sync;
        client->syncs = 0;
        int completions = 0;
        WantCloudSyncGraphics::OpenPopup([&] { ++completions; });
        WantCloudSyncGraphics* popup = nullptr;
        runtime.RunUntil([&] { return (popup = Find<WantCloudSyncGraphics>("PopupWantCloudSync")); }, 5,
                         PopupTesting::kFrame);
        ASSERT_TRUE(popup && RunUntilOpen(popup));
        EXPECT_FALSE(popup->AppleLoginButton->gameObject()->activeSelf()) << "no Sign in with Apple here";
        // In the rows that close, the popup is destroyed while the frames run. The Ref then tests
        // false, where the plain pointer would dangle.
        Engine::Ref<WantCloudSyncGraphics> ref(popup);
        // Goes through the button's event and not a method, so the popup's click subscription is
        // tested too.
        popup->FacebookLoginButton->onClick.Invoke();
        // A fixed number of frames and not a wait for closing, because some rows have to show that
        // the popup is still there.
        Frames(40);
        EXPECT_EQ(bool(ref) && ref->IsOpen(), c.staysOpen);
        EXPECT_EQ(completions, c.staysOpen ? 0 : 1) << "the opener's action runs once, when it closes";
        EXPECT_EQ(Failure(), c.failure);
        EXPECT_EQ(login->logouts, c.logouts);
        EXPECT_EQ(client->syncs, c.loginSucceeds ? 1 : 0);
        // Holds for the cancel, fail and throw rows. Remote also stays open, but nothing is asked
        // of its button there. The Ref may be followed here because the check above expects the
        // popup to be open.
        if (c.staysOpen && c.failure) {
            EXPECT_TRUE(ref->FacebookLoginButton->interactable) << "it may be tried again";
        }
        // Takes the popup away while completions, which its action captured by reference, is still
        // alive.
        UnloadAll();
    }
}

// Where Sign in with Apple is available its button shows and logs in like the other.
TEST_F(CloudPopupsTest, TheAppleButtonShowsWhereTheDeviceHasIt) {
    // Set before the popup opens, so that it finds Apple available when it decides about its
    // buttons.
    login->appleAvailable = true;
    client->result = QuintaraCloudSyncResult::Local;
    WantCloudSyncGraphics::OpenPopup(nullptr);
    WantCloudSyncGraphics* popup = nullptr;
    runtime.RunUntil([&] { return (popup = Find<WantCloudSyncGraphics>("PopupWantCloudSync")); }, 5,
                     PopupTesting::kFrame);
    ASSERT_TRUE(popup && RunUntilOpen(popup));
    EXPECT_TRUE(popup->AppleLoginButton->gameObject()->activeSelf());
    popup->AppleLoginButton->onClick.Invoke();
    EXPECT_TRUE(Closed("PopupWantCloudSync"));
    EXPECT_EQ(client->syncs, 1);
}

// The disconnect popup closes once the logout took effect and runs the opener's action; a logout
// that did not keeps it open with a sync error.
TEST_F(CloudPopupsTest, TheDisconnectPopupClosesOnlyWhenTheLogoutTookEffect) {
    // The logout without effect goes first, and its popup and notice are unloaded before the round
    // that closes normally.
    for (bool takesEffect : {false, true}) {
        SCOPED_TRACE(takesEffect);
        // Set again for each round, since a logout that took effect leaves it false.
        login->loggedIn = true;
        login->logoutTakesEffect = takesEffect;
        int completions = 0;
        WantCloudDesyncGraphics::OpenPopup([&] { ++completions; });
        WantCloudDesyncGraphics* popup = nullptr;
        runtime.RunUntil([&] { return (popup = Find<WantCloudDesyncGraphics>("PopupWantCloudDesync")); }, 5,
                         PopupTesting::kFrame);
        ASSERT_TRUE(popup && RunUntilOpen(popup));
        // Needed for the round where the popup closes and is destroyed before the checks.
        Engine::Ref<WantCloudDesyncGraphics> ref(popup);
        popup->OnDisconnectClick();
        Frames(40);
        EXPECT_EQ(bool(ref) && ref->IsOpen(), !takesEffect);
        // With no effect the opener hears nothing: its action belongs to a disconnect that
        // happened, not to the attempt.
        EXPECT_EQ(completions, takesEffect ? 1 : 0);
        EXPECT_EQ(Failure(), takesEffect ? std::nullopt : std::optional(FailedActionType::CloudSyncError));
        UnloadAll();
    }
}

}  // namespace
