/*
 * Runs the reporters of player state against an in-memory preference store, a recording analytics
 * sink and a clock the tests move by hand, then compares what was sent. SetUp installs the three;
 * a test calls reporters and reads the results through PropertyValues or Events. Records pile up
 * in the recorder during a test, so an expected list holds the values of that name since the start
 * or the last Clear, in sending order.
 */
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/KVAnalytics.h"
#include "engine/core/Runtime.h"
#include "framework/notifications/KVNotificationSystem.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "presentation/tests/LocalizationTestSupport.h"

namespace QAA = Quintara::Analytics::QuintaraAmplitudeAnalytics;
using KVKit::AnalyticsParameter;
using Quintara::Analytics::AnalyticsRecorder;

namespace {

using MemoryPrefs = Quintara::Persistence::Testing::MemoryPlayerPrefs;

// The hour defaults to noon; tests that look at midnight or at rounding pass their own.
KVKit::DateTime Local(int year, int month, int day, int hour = 12) {
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    date.Hour = hour;
    date.Kind = KVKit::DateTimeKind::Local;
    return date;
}

// PropertyValues expects exactly this platform list on the records it returns, so a property sent
// to a further platform fails too.
const std::vector<std::string> kAmplitude = {"Amplitude"};

}  // namespace

class QuintaraAmplitudeStateAnalyticsTest : public PresentationTest::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Quintara::Persistence::KVPlayerPrefs::SetInstance(prefs_);
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder_);
        // The lambda reads now_ at the time of the call, so a test moves the clock by assigning
        // now_ and need not install the provider again.
        QAA::SetLocalNowProvider([this] { return now_; });
    }
    void TearDown() override {
        // The provider holds a pointer to this fixture and must go before the fixture does, or a
        // later call would read a destroyed object.
        QAA::SetLocalNowProvider(nullptr);
        Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);
        LocalizationFixture::TearDown();
    }

    // The values of the user property `name` sent so far, all to the product-analytics platform.
    std::vector<std::string> PropertyValues(const std::string& name) const {
        std::vector<std::string> values;
        for (const auto& r : recorder_->OfKind(AnalyticsRecorder::Kind::UserProperty)) {
            if (r.name != name) continue;
            // A wrong platform is reported but does not stop the loop, so the value is still
            // collected and compared.
            EXPECT_EQ(r.platforms, kAmplitude) << name;
            values.push_back(r.value);
        }
        return values;
    }
    std::vector<AnalyticsRecorder::Record> Events() const { return recorder_->OfKind(AnalyticsRecorder::Kind::Event); }

    std::shared_ptr<MemoryPrefs> prefs_ = std::make_shared<MemoryPrefs>();
    std::shared_ptr<AnalyticsRecorder> recorder_ = std::make_shared<AnalyticsRecorder>();
    KVKit::DateTime now_ = Local(2024, 3, 5);
};

TEST_F(QuintaraAmplitudeStateAnalyticsTest, DaysPlayedCountsEachCalendarDayOnce) {
    QAA::DaysPlayed::Send();
    now_ = Local(2024, 3, 5, 23);
    QAA::DaysPlayed::Send();
    // Midnight comes one hour after the previous call and still counts as a new day: the calendar
    // date decides, not 24 hours passed.
    now_ = Local(2024, 3, 6, 0);
    QAA::DaysPlayed::Send();
    // The same day of another month or year is another day.
    now_ = Local(2024, 4, 6, 0);
    QAA::DaysPlayed::Send();
    EXPECT_EQ(PropertyValues("days_played"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(QuintaraAmplitudeStateAnalyticsTest, CloudSaveReports) {
    // Before any change of state the report is "NotUsed"; state 0 then gives "Active" and state 1
    // "Disconnected".
    QAA::CloudSaveState::Send();
    QAA::CloudSaveState::ChangeStateAndSend(0);
    QAA::CloudSaveState::ChangeStateAndSend(1);
    QAA::CloudSaveState::ChangeStateAndSend(7);  // no such state: nothing sent
    EXPECT_EQ(PropertyValues("cloud_save_state"), (std::vector<std::string>{"NotUsed", "Active", "Disconnected"}));

    // Disconnection before any upload names the smallest date.
    QAA::CloudSaveDisconnected::Send("id");
    // The first upload is marked with 1.0 and the later one with 0.0. The second also moves the
    // stored upload date from 5 March to 31 December, which the last disconnection reports.
    QAA::CloudSaveUploaded::Send("save-1");
    now_ = Local(2024, 12, 31);
    QAA::CloudSaveUploaded::Send("save-2");
    QAA::CloudSaveDisconnected::Send("save-2");
    using P = std::vector<AnalyticsParameter>;
    const auto events = Events();
    // Two uploads and two disconnections. A wrong count ends the test here, because the indexing
    // below would run past the end.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].parameters, (P{{"upload_date", "0001-01-01"}}));
    EXPECT_EQ(events[1].parameters, (P{{"cloud_save_id", "save-1"}, {"is_first_time", 1.0}}));
    EXPECT_EQ(events[2].parameters, (P{{"cloud_save_id", "save-2"}, {"is_first_time", 0.0}}));
    EXPECT_EQ(events[3].name, "cloud_save_disconnected");
    EXPECT_EQ(events[3].parameters, (P{{"upload_date", "2024-12-31"}}));
}

TEST_F(QuintaraAmplitudeStateAnalyticsTest, InstallDateProperties) {
    QAA::CreationDate::Send();
    QAA::DaysSinceCreation::Send();
    EXPECT_TRUE(recorder_->Records().empty()) << "nothing without an install date";

    // The install time is 10:00, so the hours in the cases below count from there.
    prefs_->Set<KVKit::DateTime>("kv_creation_date", Local(2024, 1, 1, 10));
    struct Case {
        KVKit::DateTime now;
        std::string days;
    };
    // The span is rounded to the nearest whole day: 11 / 24 is 0.46 and gives 0, 13 / 24 is 0.54
    // and gives 1. From 1 January to 1 March 2024 is 31 + 29 = 60 days.
    const std::vector<Case> cases = {
        {Local(2024, 1, 1, 21), "0"},   // 11 hours
        {Local(2024, 1, 1, 23), "1"},   // 13 hours round up
        {Local(2024, 3, 1, 10), "60"},  // across a leap day
    };
    for (const auto& c : cases) {
        now_ = c.now;
        // Drops the previous case's record, so the list compared below has a single value.
        recorder_->Clear();
        QAA::DaysSinceCreation::Send();
        EXPECT_EQ(PropertyValues("days_since_creation"), std::vector<std::string>{c.days});
    }
    QAA::CreationDate::Send();
    EXPECT_EQ(PropertyValues("creation_date"), std::vector<std::string>{"2024-01-01"});
}

TEST_F(QuintaraAmplitudeStateAnalyticsTest, CountersAndStateProperties) {
    QAA::TotalPowerUpsUsed::Report();
    QAA::TotalPowerUpsUsed::Report();
    EXPECT_EQ(PropertyValues("total_powerups_used"), (std::vector<std::string>{"1", "2"}));

    QAA::CumulativePurchases::Send();
    // Written straight to the preferences: the next Send has to read the stored number again,
    // while the Send before it found none and reported 0.
    Engine::PlayerPrefs::SetInt("user_property_cumulative_purchases", 4);
    QAA::CumulativePurchases::Send();
    EXPECT_EQ(PropertyValues("cumulative_purchases"), (std::vector<std::string>{"0", "4"}));

    QAA::Experiment::Send();
    EXPECT_EQ(PropertyValues("experiment"), std::vector<std::string>{"[]"});

    // Gives both languages a text before the switch to "de"; the first report shows "en" as the
    // language in use until then.
    Merge(R"({"en": {"A": "a"}, "de": {"A": "b"}})");
    QAA::GameLanguage::Send();
    OstrelLocalization::UI::Localization::SetCurrentLanguage("de");
    QAA::GameLanguage::Send();
    EXPECT_EQ(PropertyValues("game_language"), (std::vector<std::string>{"en", "de"}));
}

// The crowns and the progression versions are sent as the callers count them; the notification
// state is "0" while the notification system cannot be made, then follows the player's switch.
TEST_F(QuintaraAmplitudeStateAnalyticsTest, CrownsProgressionVersionAndNotificationState) {
    QAA::CrownNumber::Send(0);
    QAA::CrownNumber::Send(3);
    EXPECT_EQ(PropertyValues("crowns_number"), (std::vector<std::string>{"0", "3"}));
    QAA::ProgressionConfigId::Send(2);
    EXPECT_EQ(PropertyValues("progression_config_id"), std::vector<std::string>{"2"});

    QAA::NotificationState::Send();  // not configured
    // Stays alive to the end of the test, since the notification system configured next is used
    // until the last report.
    Engine::Runtime runtime;         // the notification system lives on an object
    KVKit::KVNotificationSystem::Configure(
        {nullptr, nullptr, Quintara::Analytics::KVAnalytics::SharedInstance(), true});
    QAA::NotificationState::Send();
    KVKit::KVNotificationSystem::instance().DisableNotifications();
    QAA::NotificationState::Send();
    // The two zeros have different causes: the first is the system not yet configured, the last is
    // the player's switch turned off.
    EXPECT_EQ(PropertyValues("notification_state"), (std::vector<std::string>{"0", "1", "0"}));
}
