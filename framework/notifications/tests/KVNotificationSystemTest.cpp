/*
 * Checks the local notification system through test doubles: a recording plugin, a store whose
 * entries the tests read and write directly, and a recording analytics sink. The system is one
 * instance made on first use, and its start-up loads the saved list and asks the plugin for the
 * tapped notification. Tests of start-up therefore fill the store and the plugin first and call
 * ResetForTesting before System(). Tests of later calls mostly clear the plugin after System(), so
 * that only the calls under test remain recorded.
 */
#include "framework/notifications/KVNotificationSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/TempDir.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/testsupport/NotificationTestSupport.h"

namespace {

using KVKit::KVLocalNotification;
using KVKit::KVNotificationSystem;
using Platform::Testing::RecordingNotificationPlugin;
using CallKind = RecordingNotificationPlugin::CallKind;

// 2026-01-01 00:00:00 UTC.
constexpr std::time_t kNewYear2026 = 1767225600;

// A frame loop over a fresh data folder, the notification system over the recording plugin, and
// the process's local zone set to UTC (restored after).
class KVNotificationSystemTest : public FrameFixture {
protected:
    // The base fixture is set up first and torn down last, so the data folder and the zone change
    // lie inside its lifetime. The zone is pinned because fire dates are local tick counts, which
    // would otherwise differ from machine to machine.
    void SetUp() override {
        FrameFixture::SetUp();
        Engine::ApplicationOptions options;
        options.dataDir = dataDir.Path();
        Engine::Application::Configure(options);
        // The value is copied because the pointer from getenv may no longer be valid after setenv.
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        setenv("TZ", "UTC", 1);
        // The C library keeps the zone it read last, so a changed TZ counts only after tzset.
        tzset();
    }
    // Undoes SetUp in reverse order. A TZ that was not set before is removed again, since an empty
    // TZ is not the same as none.
    void TearDown() override {
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        FrameFixture::TearDown();
    }

    // Configures before asking for the instance, because the first call to instance() builds the
    // system from what was configured. The clock always answers kNewYear2026, which lets a test
    // state an exact fire date. When the instance already exists, the call returns that one.
    KVNotificationSystem& System(bool allowedByDefault = true) {
        recording.Configure(allowedByDefault, [] { return std::chrono::system_clock::from_time_t(kNewYear2026); });
        return KVNotificationSystem::instance();
    }
    RecordingNotificationPlugin& Plugin() { return *recording.plugin; }
    // Names in the order in which the events were reported, so a comparison checks order and count
    // as well.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : recording.analytics->events) names.push_back(e.name);
        return names;
    }

    Engine::Testing::TempDir dataDir;
    // Empty when TZ was not set before the test, which TearDown must tell apart from a TZ holding
    // an empty text.
    std::optional<std::string> savedTz;
    KVKit::Testing::RecordingNotifications recording;
};

// Only the exact lower-case text counts as on; "True", "TRUE" and the empty text are off even
// where the platform default is on. The default decides only when the key is absent.
TEST_F(KVNotificationSystemTest, TheSwitchIsTheStoredTextTrueExactlyAndElseThePlatformDefault) {
    struct Case {
        std::optional<std::string> stored;
        bool allowedByDefault;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true, true}, {std::nullopt, false, false}, {"true", false, true}, {"True", true, false},
        {"TRUE", true, false},      {"false", true, false},       {"", true, false},
    };
    auto& system = System();
    for (const auto& c : cases) {
        // The platform default changes under the one existing instance, so the answer has to be
        // worked out at each query and not remembered from start-up.
        recording.Configure(c.allowedByDefault);
        if (c.stored)
            Engine::PlayerPrefs::SetString(KVNotificationSystem::IS_NOTIFICATION_ALLOWED_KEY, *c.stored);
        else
            Engine::PlayerPrefs::DeleteKey(KVNotificationSystem::IS_NOTIFICATION_ALLOWED_KEY);
        EXPECT_EQ(system.isNotificationAllowed(), c.allowed) << (c.stored ? *c.stored : "(none)");
    }
}

// The system starts from a platform default of off. Two enables and one disable must give three
// events, 1, 1 and 0, so the second enable is reported although it changes nothing.
TEST_F(KVNotificationSystemTest, EnablingAndDisablingStoreTheSwitchAndReportItEvenWhenUnchanged) {
    auto& system = System(false);
    system.EnableNotifications();
    system.EnableNotifications();
    system.DisableNotifications();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(KVNotificationSystem::IS_NOTIFICATION_ALLOWED_KEY), "false");
    std::vector<double> reported;
    for (const auto& e : recording.analytics->events) {
        ASSERT_EQ(e.name, "kv_change_local_notification");
        ASSERT_EQ(e.parameters.size(), 1u);
        EXPECT_EQ(e.parameters[0].parameterKey, "klocal_notification");
        // A parameter that holds no number becomes -1, which matches neither switch value and so
        // fails the comparison below.
        reported.push_back(e.parameters[0].Number().value_or(-1));
    }
    EXPECT_EQ(reported, (std::vector<double>{1, 1, 0}));
}

TEST_F(KVNotificationSystemTest, SendSchedulesThePluginCallAndListsTheRecordWithItsFireDate) {
    auto& system = System();
    // Drops the plugin calls made during start-up, leaving only what Send does.
    Plugin().Clear();
    system.Send(KVLocalNotification(7, "Quintara", "A new puzzle waits", 90, "LocalNotification#NewDaily"));

    ASSERT_EQ(Plugin().scheduled.size(), 1u);
    const auto& call = Plugin().scheduled[0];
    EXPECT_EQ(call.id, 7);
    // The record counts in seconds and the plugin in milliseconds: 90 * 1000 = 90000.
    EXPECT_EQ(call.delayMs, 90000);
    EXPECT_EQ(call.title, "Quintara");
    EXPECT_EQ(call.message, "A new puzzle waits");
    EXPECT_EQ(call.ticker, "A new puzzle waits");
    EXPECT_EQ(std::vector<int>({call.sound, call.vibrate, call.lights}), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(call.bigIcon, "");
    EXPECT_EQ(call.smallIcon, "notification_icon");
    EXPECT_EQ(call.color, 0);
    EXPECT_EQ(call.bundleIdentifier, Engine::Application::Identifier());

    ASSERT_EQ(system.savedNotifications.size(), 1u);
    // The local tick count of 2026-01-01 00:01:30 is 639028224900000000; its low 32 bits, signed.
    EXPECT_EQ(system.savedNotifications[0].fireDate, -358815488);
    EXPECT_EQ(
        system.savedNotifications[0].ToString(),
        "[KVLocalNotification: id=7, type=LocalNotification#NewDaily, title=Quintara, message=A new puzzle waits, "
        "secondsToTrigger=90, fireDate=-358815488, soundName=]");
    // Stored only when saved.
    EXPECT_FALSE(recording.store->entries.count(KVNotificationSystem::SAVED_NOTIFICATIONS_KEY));
}

// A record sent while the switch is off is dropped, not queued: it reaches neither the plugin nor
// the list, so turning the switch on later has nothing to schedule.
TEST_F(KVNotificationSystemTest, WhileNotAllowedNothingIsScheduledAndEnablingDoesNotResend) {
    auto& system = System(false);
    Plugin().Clear();
    system.Send(KVLocalNotification(3, "t", "m", 60, "x"));
    EXPECT_TRUE(Plugin().scheduled.empty());
    EXPECT_TRUE(system.savedNotifications.empty());
    system.EnableNotifications();
    EXPECT_TRUE(Plugin().scheduled.empty());
    // Cancelling and cleaning still reach the plugin.
    system.CleanNotifications();
    EXPECT_EQ(Plugin().clearGroupCount, 1);
}

// The list does not merge equal records. Cleaning cancels once per listed record, in the order
// sent, so id 4 is cancelled twice.
TEST_F(KVNotificationSystemTest, TheSameRecordSentTwiceIsListedTwiceAndCleaningCancelsEachThenClearsTheShade) {
    auto& system = System();
    const KVLocalNotification reminder(4, "t", "m", 60, "x");
    system.Send(reminder);
    system.Send(reminder);
    system.Send(KVLocalNotification(5, "t", "m", 120, "y"));
    ASSERT_EQ(system.savedNotifications.size(), 3u);
    Plugin().Clear();
    system.CleanNotifications();
    // Three cancels, for 4, 4 and 5, and then one ClearGroup.
    ASSERT_EQ(Plugin().calls.size(), 4u);
    EXPECT_EQ(Plugin().cancelled, (std::vector<std::int32_t>{4, 4, 5}));
    EXPECT_EQ(Plugin().calls.back().kind, CallKind::ClearGroup);
    EXPECT_TRUE(system.savedNotifications.empty());
}

TEST_F(KVNotificationSystemTest, CancellingRemovesThatRecordOnlyAndANeverSentOneStillReachesThePlugin) {
    auto& system = System();
    system.Send(KVLocalNotification(1, "t", "one", 60, "x"));
    system.Send(KVLocalNotification(2, "t", "two", 60, "x"));
    Plugin().Clear();
    // Id 9 was never listed, yet the plugin is still told to cancel it, while the two listed
    // records stay.
    system.CancelNotification(KVLocalNotification(9, "t", "never sent", 60, "x"));
    EXPECT_EQ(Plugin().cancelled, std::vector<std::int32_t>{9});
    EXPECT_EQ(system.savedNotifications.size(), 2u);
    // Id 1 is still listed here, so the lookup holds a value. After the cancel, the same lookup
    // gives nullopt.
    system.CancelNotification(*system.GetNotification(1));
    ASSERT_EQ(system.savedNotifications.size(), 1u);
    EXPECT_EQ(system.savedNotifications[0].message, "two");
    EXPECT_EQ(system.GetNotification(1), std::nullopt);
}

TEST_F(KVNotificationSystemTest, StartUpLoadsTheListPreparesThePluginAndReportsTheTapThatOpenedTheApp) {
    KVLocalNotification stored(12, "Quintara", "Come back", 86400, "LocalNotification#Retention4Weeks");
    // A fire date set by hand, unlike one worked out from the clock. ToString prints it, so the
    // comparison with the reported notification_id below also shows that loading keeps the stored
    // date.
    stored.fireDate = 42;
    recording.store->entries[KVNotificationSystem::SAVED_NOTIFICATIONS_KEY] = "[" + stored.ToJson() + "]";
    struct Case {
        std::int32_t clicked;
        bool reported;
        bool loggedMissing;
    };
    // With -1 no notification was tapped. Id 12 is in the stored list and is reported. Id 30 is
    // not in the list, so it is logged as missing and no event is sent.
    for (const auto& c : std::vector<Case>{{-1, false, false}, {12, true, false}, {30, false, true}}) {
        // Each case needs a new start-up, with the log history, events and plugin calls of the
        // case before removed, or the counts below would add up across cases.
        KVNotificationSystem::ResetForTesting();
        KVKit::LogManagement::DestroyHistory();
        recording.analytics->events.clear();
        Plugin().Clear();
        // Must be set before System(), because start-up asks for the clicked id as its third
        // plugin call.
        Plugin().clickedId = c.clicked;
        auto& system = System();
        SCOPED_TRACE(c.clicked);
        ASSERT_EQ(system.savedNotifications, std::vector<KVLocalNotification>{stored});
        ASSERT_EQ(Plugin().calls.size(), 3u);
        EXPECT_EQ(Plugin().calls[0].kind, CallKind::CreateDefaultChannel);
        EXPECT_EQ(Plugin().calls[1].kind, CallKind::ClearGroup);
        EXPECT_EQ(Plugin().calls[2].kind, CallKind::GetClickedNotificationId);
        EXPECT_EQ(system.launchedNotificationId, c.clicked);
        // The app counts as launched by a notification for any id from 0 up, so this holds for id
        // 30 too although its record is unknown.
        EXPECT_EQ(system.WasAppLaunchedByNotification(), c.clicked >= 0);
        EXPECT_EQ(CountLogged("Could not find the saved notification with id 30"), c.loggedMissing ? 1 : 0);
        if (!c.reported) {
            EXPECT_TRUE(recording.analytics->events.empty());
            continue;
        }
        ASSERT_EQ(EventNames(), std::vector<std::string>{"kv_notifications_clicked"});
        const auto& parameters = recording.analytics->events[0].parameters;
        ASSERT_EQ(parameters.size(), 3u);
        EXPECT_EQ(parameters[0].parameterKey, "is_local");
        EXPECT_EQ(parameters[0].Number(), 1.0);
        EXPECT_EQ(parameters[1].parameterKey, "notification_id");
        EXPECT_EQ(*parameters[1].Text(), stored.ToString());
        EXPECT_EQ(parameters[2].parameterKey, "notification_type");
        EXPECT_EQ(*parameters[2].Text(), "LocalNotification#Retention4Weeks");
    }
}

TEST_F(KVNotificationSystemTest, AStoredTextThatIsNoListStartsEmptyWithTheError) {
    // Three ways to fail: valid JSON that is an object instead of a list, text that is not JSON,
    // and a list whose record has a text where the id should be a number. The last one shows that
    // a single unreadable record empties the whole list.
    for (const std::string bad : {"{\"id\": 1}", "not json", "[{\"id\": \"one\"}]"}) {
        KVNotificationSystem::ResetForTesting();
        KVKit::LogManagement::DestroyHistory();
        recording.store->entries[KVNotificationSystem::SAVED_NOTIFICATIONS_KEY] = bad;
        auto& system = System();
        EXPECT_TRUE(system.savedNotifications.empty()) << bad;
        EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "No saved notification were found")) << bad;
    }
    // Nothing stored at all is the empty list, without the error.
    KVNotificationSystem::ResetForTesting();
    KVKit::LogManagement::DestroyHistory();
    recording.store->entries.clear();
    EXPECT_TRUE(System().savedNotifications.empty());
    EXPECT_FALSE(Logged(KVKit::LogLevel::Error, "No saved notification were found"));
}

// Follows the stored list through its size: absent after resuming and gaining focus, one record
// after the pause, two after the focus loss, and "[]" after the quit.
TEST_F(KVNotificationSystemTest, TheListIsStoredAtPauseFocusLossAndQuitAndReadBackByTheNextRun) {
    auto& system = System();
    const std::string key = KVNotificationSystem::SAVED_NOTIFICATIONS_KEY;
    system.Send(KVLocalNotification(1, "t", "m", 60, "x"));
    runtime.SendApplicationPause(false);
    runtime.SendApplicationFocus(true);
    EXPECT_FALSE(recording.store->entries.count(key)) << "resuming and gaining focus store nothing";
    runtime.SendApplicationPause(true);
    ASSERT_EQ(nlohmann::json::parse(recording.store->entries.at(key)).size(), 1u);
    system.Send(KVLocalNotification(2, "t", "m", 60, "x"));
    runtime.SendApplicationFocus(false);
    ASSERT_EQ(nlohmann::json::parse(recording.store->entries.at(key)).size(), 2u);
    // Emptying the list first makes the save at quit visible: the store still holds two records
    // from the focus loss and must change to "[]".
    system.CleanNotifications();
    // Forgets the ClearGroup made by CleanNotifications, so the count of 1 checked below belongs
    // to the quit alone.
    Plugin().Clear();
    runtime.RequestQuit();
    // The quit is only requested above; a frame is run before its effects are checked.
    Frame();
    EXPECT_EQ(recording.store->entries.at(key), "[]");
    EXPECT_EQ(Plugin().clearGroupCount, 1);

    // The next run reads what was stored.
    recording.store->entries[key] = "[" + KVLocalNotification(8, "t", "kept", 60, "x").ToJson() + "]";
    // Without the reset, System() would return the existing instance and the stored text would not
    // be read.
    KVNotificationSystem::ResetForTesting();
    EXPECT_EQ(System().GetNotification(8)->message, "kept");
}

TEST_F(KVNotificationSystemTest, TheObjectIsMadeOnceAndKeptAcrossSceneLoads) {
    auto& first = System();
    EXPECT_EQ(&KVNotificationSystem::instance(), &first);
    EXPECT_EQ(first.gameObject()->name, "KVNotificationSystem");
    EXPECT_EQ(first.gameObject()->scene(), Engine::SceneManager::GetDontDestroyOnLoadScene());
}

// The two refusals differ: a record with a negative id logs an error and equals a default record,
// while the system without an analytics sink throws.
TEST_F(KVNotificationSystemTest, RecordsAndTheSystemRefuseWhatTheyCannotBeBuiltFrom) {
    const KVLocalNotification negative(-1, "t", "m", 60, "x");
    EXPECT_EQ(negative, KVLocalNotification());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "[KVLocalNotification] Cant create a notification with a negative id!"));

    // Configured directly, since System() would supply the recording sink. Nothing in this test
    // has made the instance yet, so instance() has to build it and meet the null.
    KVNotificationSystem::Configure({recording.plugin, recording.store, nullptr});
    try {
        KVNotificationSystem::instance();
        ADD_FAILURE() << "made without an analytics sink";
    } catch (const KVKit::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "analytics");
    }
    // The failed build must leave no half-made instance behind.
    EXPECT_FALSE(KVNotificationSystem::HasInstance());
}

}  // namespace
