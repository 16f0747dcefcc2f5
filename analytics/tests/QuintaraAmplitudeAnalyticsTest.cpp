/*
 * Sends analytics events through the QAA helpers and compares what reaches a recorder with the
 * expected names, platforms and parameters. The fixture puts its own recorder into the
 * process-wide analytics facade before a test body runs, and the tests then call Send and read the
 * captured events back through Events(). The last test needs no recorder, as it checks just the
 * texts that enumeration values turn into.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/AmplitudeAnalyticsPermissions.h"
#include "analytics/AnalyticsEvent.h"
#include "analytics/AnalyticsEventParameters.h"
#include "analytics/KVAnalytics.h"
#include "analytics/QuintaraAmplitudeAnalytics.h"
#include "analytics/UserProperties.h"
#include "framework/util/TextFormat.h"

namespace QAA = Quintara::Analytics::QuintaraAmplitudeAnalytics;
using KVKit::AnalyticsParameter;
using Quintara::Analytics::AmplitudeAnalyticsPermissions;
using Quintara::Analytics::AnalyticsRecorder;

namespace {

const std::vector<std::string> kAmplitude = {"Amplitude"};

}  // namespace

class QuintaraAmplitudeEventsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the recorder is new and empty here.
    // The facade outlives the fixture, so without this call events would not reach the recorder
    // that the test reads.
    void SetUp() override { Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder_); }
    // Filters by kind, so records of another kind do not disturb the size checks. The result is a
    // new vector on each call.
    std::vector<AnalyticsRecorder::Record> Events() const { return recorder_->OfKind(AnalyticsRecorder::Kind::Event); }

    std::shared_ptr<AnalyticsRecorder> recorder_ = std::make_shared<AnalyticsRecorder>();
};

TEST_F(QuintaraAmplitudeEventsTest, EventsCarryTheirParametersInOrder) {
    using P = std::vector<AnalyticsParameter>;
    struct Case {
        // Held as a callable so that the event is sent inside the loop, after the recorder is
        // cleared, and not while the table is built.
        std::function<void()> send;
        std::string name;
        P parameters;
        bool whitelisted;
    };
    // Numbers and flags are expected as doubles: true becomes 1.0 and the step order 3 becomes
    // 3.0. The "network" argument of the second row has no counterpart in its expected parameters.
    const std::vector<Case> cases = {
        {[] { QAA::AdsImpression::Send("level_end", "", "Interstitial", true); }, "ads_impression",
         P{{"ad_location", "level_end"}, {"ad_type", "Interstitial"}, {"view_completed", 1.0}}, true},
        {[] { QAA::AdsImpression::Send("shop", "network", "VideoReward", false); }, "ads_impression",
         P{{"ad_location", "shop"}, {"ad_type", "VideoReward"}, {"view_completed", 0.0}}, true},
        {[] { QAA::TutorialStepFinished::Send("first_level", 2, 3, "paint_row", true); }, "tutorial_step_finished",
         P{{"tutorial_id", "first_level"},
           {"tutorial_version", 2.0},
           {"step_order", 3.0},
           {"step_name", "paint_row"},
           {"is_last_step", 1.0}},
         true},
        {[] { QAA::ShareButtonClicked::Send(25); }, "share_button_clicked", P{{"softcurrency_earned", 25.0}}, true},
        {[] { QAA::ShoppingOpened::Send(QAA::ShoppingOpened::Reasons::NOT_ENOUGH_SC); }, "shopping_opened",
         P{{"reason", "NotEnoughSC"}}, true},
        {[] { QAA::HowToPlayButtonClicked::Send(); }, "how_to_play_button_clicked", P{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one recorder; without this the second row would find two events and fail
        // the size check.
        recorder_->Clear();
        c.send();
        // An ASSERT and not an EXPECT, because front() on an empty vector is undefined.
        ASSERT_EQ(Events().size(), 1u);
        const auto event = Events().front();
        EXPECT_EQ(event.name, c.name);
        EXPECT_EQ(event.platforms, kAmplitude);
        EXPECT_EQ(event.parameters, c.parameters);
        const auto& whiteList = AmplitudeAnalyticsPermissions::EventsWhiteList();
        // Compares presence with the flag, so a listed event that should be absent fails just as a
        // missing one does.
        EXPECT_EQ(std::find(whiteList.begin(), whiteList.end(), c.name) != whiteList.end(), c.whitelisted);
    }
}

TEST_F(QuintaraAmplitudeEventsTest, VirtualTransactionDrawsANewGuidEachTime) {
    QAA::VirtualTransaction::Send("kCreditSoftCurrency", 120, -20, "Shop");
    QAA::VirtualTransaction::Send("kCreditSoftCurrency", 100, 5, "News Reward");
    ASSERT_EQ(Events().size(), 2u);
    std::vector<std::string> ids;
    for (const auto& event : Events()) {
        // Stops the test before the fixed indexes below could run past the end.
        ASSERT_EQ(event.parameters.size(), 5u);
        const std::vector<std::string> keys = {"transaction_credit", "credit_current", "credit_delta", "transaction_id",
                                               "transaction_source"};
        for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(event.parameters[i].parameterKey, keys[i]);
        const std::string id = *event.parameters[3].Text();
        // A GUID in text form has 32 hexadecimal digits and 4 dashes, 36 characters, which also
        // makes the indexes up to 23 valid.
        ASSERT_EQ(id.size(), 36u);
        // Index 14 opens the third group (8 digits, dash, 4 digits, dash), where the version digit
        // stands; 4 marks a random GUID.
        EXPECT_EQ(id[14], '4');
        for (std::size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[dash], '-');
        ids.push_back(id);
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(Events()[0].parameters[2], AnalyticsParameter("credit_delta", -20.0));
    EXPECT_EQ(Events()[1].parameters[4], AnalyticsParameter("transaction_source", "News Reward"));
}

TEST(AnalyticsVocabulary, NamesAreTheTextsSent) {
    using namespace Quintara::Analytics;
    // The comparison is case-sensitive, so renaming an enumerator or changing its capitals, as in
    // daily_SC_button_clicked, fails here.
    EXPECT_EQ(ToString(AnalyticsEvent::game_level_started), "game_level_started");
    EXPECT_EQ(ToString(AnalyticsEvent::daily_SC_button_clicked), "daily_SC_button_clicked");
    EXPECT_EQ(ToString(AnalyticsEvent::erase_mode_reach_maximum_score), "erase_mode_reach_maximum_score");
    EXPECT_EQ(ToString(UserProperties::current_screen), "current_screen");
    EXPECT_EQ(ToString(CloudSaveAnalytics::completedLevels), "completedLevels");
    EXPECT_EQ(ToString(PowerupAnalytics::lvl_pct_painted), "lvl_pct_painted");
    EXPECT_EQ(ToString(DailyMilestone::Crown), "Crown");
    // An enumeration value passes straight into a parameter list by its name.
    EXPECT_EQ(KVKit::TextFormat::Format("{0}_{1}", AnalyticsEvent::pack_unlocked, "classic"), "pack_unlocked_classic");
}
