/*
 * Checks the reminders from the delay arithmetic up to the controller that the focus events drive.
 * The fixture fixes the clock, loads the English texts and puts a recording plugin under the
 * notification system, so delays, ids and messages can be compared exactly. The tests read two
 * records: the plugin's list of calls, which grows until cleared, and the system's
 * savedNotifications, which holds the reminders now pending. Controllers are loaded
 * asynchronously, so a test has to run frames until the task completes before it asks for the
 * result.
 */
#include "screens/notifications/LocalNotifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/bundles/BundleResources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "framework/async/Task.h"
#include "framework/notifications/KVNotificationSystem.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/testsupport/NotificationTestSupport.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/notifications/LocalNotificationsController.h"
#include "screens/notifications/LocalNotificationsServices.h"

namespace {

using KVKit::DateTime;
using KVKit::KVNotificationSystem;
using Quintara::LocalNotifications::LocalNotificationId;
using Quintara::LocalNotifications::LocalNotifications;
using Quintara::LocalNotifications::LocalNotificationsController;

// A local time on one fixed day. Ticks are the part below a second, ten million to the second, so
// 6'000'000 adds 0.6 s.
DateTime At(int hour, int minute, int second, int ticks = 0) {
    DateTime t;
    t.Year = 2026;
    t.Month = 3;
    t.Day = 14;
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    t.Ticks = ticks;
    t.Kind = KVKit::DateTimeKind::Local;
    return t;
}

// The notification system over the recording plugin, the game's English texts, a fixed local
// time, and the built bundles as the app's packaged content.
class LocalNotificationsTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The base fixture is set up first; the content folders are then configured before any
        // test loads a bundle.
        Engine::Application::Configure(
            {.dataDir = dataDir.Path(), .packagedDataDir = std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR)});
        // Reset here and again in TearDown, so that a provider left by one test does not serve the
        // next.
        Quintara::Content::BundleResources::SetProvider(nullptr);
        std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
        std::stringstream texts;
        texts << in.rdbuf();
        OstrelLocalization::UI::Localization::AddLocalizationStrings(texts.str());
        // The tests compare messages with the texts of the current language, so it is fixed here.
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        recording.Configure(true);
        // The time for tests that set none: 15:00, between the two daily hours of 10 and 22.
        SetTime(At(15, 0, 0));
    }
    void TearDown() override {
        // The clock is static and would otherwise keep the fixed time after the test.
        LocalNotifications::SetClockForTesting(nullptr);
        Quintara::Content::BundleResources::UnloadAll();
        Quintara::Content::BundleResources::SetProvider(nullptr);
        FrameFixture::TearDown();
    }
    void SetTime(DateTime now) {
        // Captured by value, so the clock stands still at this time until the next SetTime.
        LocalNotifications::SetClockForTesting([now] { return now; });
    }
    std::vector<std::int64_t> ScheduledDelays() const {
        std::vector<std::int64_t> delays;
        // Milliseconds to whole seconds, in the order the plugin received them.
        for (const auto& r : recording.plugin->scheduled) delays.push_back(r.delayMs / 1000);
        return delays;
    }
    // The controller as start-up makes it, from its bundle.
    Engine::Ref<LocalNotificationsController> MakeController() {
        // The check below is an EXPECT because ASSERT leaves with a plain return, which a function
        // that returns a value cannot use.
        auto made = LocalNotificationsController::Instantiate();
        // The bundle is read on a loader thread: frames with a little real time between them.
        EXPECT_TRUE(Engine::Testing::RunUntilAnswered(runtime, [&] { return made.IsCompleted(); }));
        // Rethrows the load's failure if there was one.
        return made.Result();
    }

    Engine::Testing::TempDir dataDir;
    KVKit::Testing::RecordingNotifications recording;
};

// The delay is cut to whole seconds, and a result of zero moves on to the next day. At 22:30 the
// hour 10 is 1.5 + 10 = 11.5 hours away, 41400 s; the hour 22 is 23.5 hours away, 84600 s.
TEST_F(LocalNotificationsTest, TheDelayToADailyHourIsCountedFromNowAndNeverZero) {
    struct Case {
        DateTime now;
        int hour;
        std::int64_t seconds;
    };
    const std::vector<Case> cases = {
        {At(9, 0, 0), 10, 3600},
        {At(9, 59, 58, 6'000'000), 10, 1},      // 1.4 s: cut to 1
        {At(9, 59, 59, 6'000'000), 10, 86400},  // 0.4 s away would fire at once: the next day
        {At(10, 0, 0), 10, 86400},              // the hour has begun: tomorrow
        {At(22, 30, 0), 10, 41400},             // tomorrow morning
        {At(22, 30, 0), 22, 84600},             // tomorrow evening
        {At(0, 0, 0), 22, 79200},
        {At(21, 59, 59), 22, 1},
    };
    for (const auto& c : cases) {
        // Each case replaces the clock, so the cases do not depend on their order.
        SetTime(c.now);
        EXPECT_EQ(LocalNotifications::GetSecondsUntilNotification(c.hour), c.seconds)
            << c.now.Hour << ":" << c.now.Minute << ":" << c.now.Second << "." << c.now.Ticks << " to " << c.hour;
    }
}

// The first two delays run to the clock hours 10 and 22; the other ten are whole days from the
// moment of scheduling, whatever the hour.
TEST_F(LocalNotificationsTest, OneRunSchedulesTheTwoDailyAndTenRetentionRemindersInOrderWithTheirTexts) {
    SetTime(At(22, 30, 0));
    LocalNotifications::ScheduleNotifications();
    const auto& scheduled = recording.plugin->scheduled;
    // An ASSERT, because the loop below uses the index of each scheduled reminder in the twelve
    // keys.
    ASSERT_EQ(scheduled.size(), 12u);
    EXPECT_EQ(recording.plugin->ScheduledIds(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    constexpr std::int64_t day = 86400;
    EXPECT_EQ(ScheduledDelays(), (std::vector<std::int64_t>{41400, 84600, day, 2 * day, 3 * day, 4 * day, 5 * day,
                                                            6 * day, 7 * day, 14 * day, 21 * day, 28 * day}));
    // The four retention texts rotate 2, 3, 4, 5.
    const std::vector<std::string> keys = {
        "LocalNotification1LocaleKey", "LocalNotificationHoursLeftLocaleKey", "LocalNotification2LocaleKey",
        "LocalNotification3LocaleKey", "LocalNotification4LocaleKey",         "LocalNotification5LocaleKey",
        "LocalNotification2LocaleKey", "LocalNotification3LocaleKey",         "LocalNotification4LocaleKey",
        "LocalNotification5LocaleKey", "LocalNotification2LocaleKey",         "LocalNotification3LocaleKey"};
    for (std::size_t i = 0; i < scheduled.size(); ++i) {
        EXPECT_EQ(scheduled[i].title, "Quintara");
        const auto text = OstrelLocalization::UI::Localization::Get(keys[i]);
        // Checked before the text is dereferenced, and so that an empty message cannot match a
        // missing translation.
        ASSERT_TRUE(text && !text->empty()) << keys[i];
        EXPECT_EQ(scheduled[i].message, *text) << i;
    }
    const auto& listed = KVNotificationSystem::instance().savedNotifications;
    ASSERT_EQ(listed.size(), 12u);
    // Samples the types at the ends of the list and at index 2, where the retention reminders
    // begin after the two daily ones.
    EXPECT_EQ(listed[0].type, "LocalNotification#NewDaily");
    EXPECT_EQ(listed[2].type, "LocalNotification#Retention1Day");
    EXPECT_EQ(listed[11].type, "LocalNotification#Retention4Weeks");
}

// The controller from its bundle, driven by the engine's own focus events.
TEST_F(LocalNotificationsTest, LosingFocusSchedulesTheRemindersAndRegainingItCancelsThem) {
    auto controller = MakeController();
    ASSERT_TRUE(controller);
    // Shows that Awake has run and moved the object out of the ordinary scenes.
    EXPECT_EQ(controller->gameObject()->scene(), Engine::SceneManager::GetDontDestroyOnLoadScene());
    EXPECT_TRUE(Quintara::Content::BundleResources::IsBundleLoaded(LocalNotificationsController::BUNDLE_NAME));
    auto& plugin = *recording.plugin;
    // Drops whatever was recorded while the controller was made, so the counts below belong to the
    // focus events alone.
    plugin.Clear();

    runtime.SendApplicationFocus(false);
    EXPECT_EQ(plugin.scheduled.size(), 12u);
    EXPECT_EQ(KVNotificationSystem::instance().savedNotifications.size(), 12u);
    // Nothing was pending, so a first departure has nothing to replace.
    EXPECT_TRUE(plugin.cancelled.empty());

    plugin.Clear();
    runtime.SendApplicationFocus(true);
    EXPECT_TRUE(plugin.scheduled.empty());
    EXPECT_EQ(plugin.cancelled, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The group is cleared last, after the single cancellations.
    EXPECT_EQ(plugin.calls.back().kind, Platform::Testing::RecordingNotificationPlugin::CallKind::ClearGroup);
    EXPECT_TRUE(KVNotificationSystem::instance().savedNotifications.empty());

    // Two departures without a return: each reminder is listed once, counted from the later one.
    plugin.Clear();
    runtime.SendApplicationFocus(false);
    // An hour later than the first departure, so the two sets of delays differ.
    SetTime(At(16, 0, 0));
    runtime.SendApplicationFocus(false);
    const auto& listed = KVNotificationSystem::instance().savedNotifications;
    ASSERT_EQ(listed.size(), 12u);
    std::vector<std::int32_t> ids;
    for (const auto& record : listed) ids.push_back(record.id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Counted from the first departure at 15:00 it would be 19 hours.
    EXPECT_EQ(listed[0].secondsToTrigger, 18 * 3600) << "from 16:00 to 10:00";
    // The plugin's record keeps both departures, 2 x 12, while the system's list holds only the
    // latest twelve.
    EXPECT_EQ(plugin.scheduled.size(), 24u);
    EXPECT_EQ(plugin.cancelled.size(), 12u) << "the first departure's reminders are replaced at the plugin";

    // With notifications off a departure lists nothing and a return only clears.
    runtime.SendApplicationFocus(true);
    // Switched off after a return, so no reminder is pending and the next return has no id to
    // cancel.
    KVNotificationSystem::instance().DisableNotifications();
    plugin.Clear();
    runtime.SendApplicationFocus(false);
    EXPECT_TRUE(plugin.scheduled.empty());
    EXPECT_TRUE(KVNotificationSystem::instance().savedNotifications.empty());
    runtime.SendApplicationFocus(true);
    EXPECT_TRUE(plugin.cancelled.empty());
    // Clear also resets this count, so the one clearing comes from the return just above.
    EXPECT_EQ(plugin.clearGroupCount, 1);

    controller->Dispose();
    // A frame is run before the reference is tested, so that the destruction has taken effect.
    Frame();
    EXPECT_FALSE(controller);
    EXPECT_FALSE(Quintara::Content::BundleResources::IsBundleLoaded(LocalNotificationsController::BUNDLE_NAME));
    // The plugin's record is still empty since the last Clear, so anything scheduled here would
    // show.
    runtime.SendApplicationFocus(false);
    EXPECT_TRUE(plugin.scheduled.empty()) << "no controller, no reminders";
}

TEST_F(LocalNotificationsTest, WithoutItsBundleTheControllerIsNotMadeAndTheFailureReachesTheCaller) {
    // Points the packaged content at the temporary folder, which holds no bundles, so the load has
    // to fail.
    Engine::Application::Configure({.dataDir = dataDir.Path(), .packagedDataDir = dataDir.Path()});
    Quintara::Content::BundleResources::SetProvider(nullptr);
    auto made = LocalNotificationsController::Instantiate();
    // A failed task counts as completed; the exception appears only when Result is called.
    ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, [&] { return made.IsCompleted(); }));
    EXPECT_THROW(made.Result(), std::runtime_error);
    // The failed attempt must not have brought the notification system into being either.
    EXPECT_FALSE(KVNotificationSystem::HasInstance());
}

// Covers both outcomes in one test: first with the built bundles, then with a folder that has
// none.
TEST_F(LocalNotificationsTest, TheStartUpCreatorMakesTheControllerFromItsBundleOrPassesOnTheFailure) {
    using Quintara::LocalNotifications::LocalNotificationsServices;
    auto made = LocalNotificationsServices::InitializeLocalNotificationsController();
    ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, [&] { return made.IsCompleted(); }));
    auto controller = made.Result();
    ASSERT_TRUE(controller);
    // The one the reminders run on: losing focus schedules them.
    recording.plugin->Clear();
    runtime.SendApplicationFocus(false);
    EXPECT_EQ(recording.plugin->scheduled.size(), 12u);
    controller->Dispose();
    // Runs a frame so that the first controller is gone before the failing attempt.
    runtime.Step(0.0);

    // Dispose has unloaded the bundle, so the second attempt has to read it again, now from the
    // empty folder.
    Engine::Application::Configure({.dataDir = dataDir.Path(), .packagedDataDir = dataDir.Path()});
    Quintara::Content::BundleResources::SetProvider(nullptr);
    auto failed = LocalNotificationsServices::InitializeLocalNotificationsController();
    ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, [&] { return failed.IsCompleted(); }));
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

}  // namespace
