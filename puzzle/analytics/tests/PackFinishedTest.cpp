/*
 * Checks the `pack_finished` event that `PackFinished::Send` records for a package, and the start
 * time it stores for the package that follows. A campaign is built from fake resources, with
 * preferences in memory and a fixed clock, so both the event's parameters and the stored ticks can
 * be compared exactly. The start date travels through the preferences: sending for one package
 * writes the start that a later send for the next package would read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/ClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "framework/time/DateTimeTicks.h"
#include "puzzle/analytics/PackFinished.h"

namespace {

namespace QAA = Quintara::Analytics::QuintaraAmplitudeAnalytics;
using KVKit::AnalyticsParameter;
using KVKit::DateTimeTicks;
using Parameters = std::vector<AnalyticsParameter>;

KVKit::DateTime Local(int year, int month, int day, int hour = 12) {
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    date.Hour = hour;
    date.Kind = KVKit::DateTimeKind::Local;
    return date;
}

// A classic campaign of two path packages and three extra packages, preferences in memory and the
// catalogue's clock at a fixed local time.
class PackFinishedTest : public Quintara::Campaign::Testing::CampaignFixture {
protected:
    // The base fixture goes first. Preferences, clock and the whole configuration are ready before
    // the campaign is built and its `Init` awaited; a failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        CampaignFixture::SetUp();
        Quintara::Persistence::KVPlayerPrefs::SetInstance(prefs);
        QAA::SetLocalNowProvider([this] { return now; });
        resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
        resources->config->Id = "classic";
        resources->config->CampaignPackageIds = {"Easy", "Medium"};
        // The order is neither alphabetical nor by level number, so Gold's expected `pack_order`
        // of 2 can only come from its place in this list: sorted by name it would be 1, by level
        // 0.
        resources->config->ExtraPackageIds = {"Silver", "Bronze", "Gold"};
        using Quintara::Campaign::Testing::Package;
        resources->packages["Easy"] = Package("Easy", {"levelId_1"});
        resources->packages["Medium"] = Package("Medium", {"levelId_2"});
        resources->packages["Silver"] = Package("Silver", {"levelId_4"});
        resources->packages["Bronze"] = Package("Bronze", {"levelId_5"});
        resources->packages["Gold"] = Package("Gold", {"levelId_3"});
        campaign = std::make_shared<Quintara::Campaign::ClassicCampaignProgression>(resources);
        auto init = campaign->Init();
        ASSERT_TRUE(Await(init));
    }
    // The clock lambda captures the fixture, so it is removed before the fixture goes away; the
    // base is torn down last, mirroring `SetUp`.
    void TearDown() override {
        QAA::SetLocalNowProvider(nullptr);
        Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);
        CampaignFixture::TearDown();
    }
    // Each event is checked for its name and for Amplitude as its only platform, so the tests need
    // to compare just the parameters.
    std::vector<Parameters> Sent() const {
        std::vector<Parameters> sent;
        for (const auto& record : recorder->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event)) {
            EXPECT_EQ(record.name, "pack_finished");
            EXPECT_EQ(record.platforms, std::vector<std::string>{"Amplitude"});
            sent.push_back(record.parameters);
        }
        return sent;
    }
    // An empty result means that no start was stored, which keeps a missing key apart from a
    // stored zero.
    std::optional<std::int64_t> StoredStart(const std::string& packageId) {
        std::int64_t ticks = 0;
        if (!prefs->TryGet(QAA::PackFinished::StartedDateTimeKeyOf(packageId), ticks)) return std::nullopt;
        return ticks;
    }

    std::shared_ptr<Quintara::Persistence::Testing::MemoryPlayerPrefs> prefs =
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    std::shared_ptr<Quintara::Campaign::Testing::FakeCampaignResourcesProvider> resources =
        std::make_shared<Quintara::Campaign::Testing::FakeCampaignResourcesProvider>();
    std::shared_ptr<Quintara::Campaign::ClassicCampaignProgression> campaign;
    KVKit::DateTime now = Local(2025, 3, 14, 9);
};

TEST_F(PackFinishedTest, TheStartedDateIsTheStoredStartElseTheInstallDateElseTheSmallestDate) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> storedStart;
        std::optional<KVKit::DateTime> installed;
        const char* startedDate;
    };
    // An hour before midnight, so a conversion that moved the time forward by an hour or more
    // would show 2025-02-04.
    const std::int64_t february = DateTimeTicks::ToTicks(Local(2025, 2, 3, 23));
    // Only a start above zero counts. Zero and negative ticks are treated like a missing key and
    // fall through to the install date, and with no install date either the event carries the
    // smallest date, 0001-01-01.
    const Case cases[] = {
        {"a stored start", february, Local(2024, 1, 1), "2025-02-03"},
        {"no start: the install date", std::nullopt, Local(2024, 1, 1), "2024-01-01"},
        {"a zero start", 0, Local(2024, 1, 1), "2024-01-01"},
        {"a negative start", -5, Local(2024, 1, 1), "2024-01-01"},
        {"neither", std::nullopt, std::nullopt, "0001-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->Clear();
        // The preferences outlive each round, so both sources of the date are removed first;
        // otherwise the "neither" case would find the values of earlier rounds.
        prefs->DeleteValue("kv_creation_date");
        prefs->DeleteValue(QAA::PackFinished::StartedDateTimeKeyOf("Easy"));
        if (c.storedStart)
            Quintara::Persistence::KVPlayerPrefs::Set<std::int64_t>(QAA::PackFinished::StartedDateTimeKeyOf("Easy"),
                                                                    *c.storedStart);
        if (c.installed) Quintara::Persistence::KVPlayerPrefs::Set<KVKit::DateTime>("kv_creation_date", *c.installed);
        QAA::PackFinished::Send(campaign, campaign->GetPackageResourcesProvider("Easy"));
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        // Easy is first in the path, hence order 0, and Medium follows it there.
        EXPECT_EQ(sent[0], (Parameters{{"pack_name", "Easy"},
                                       {"pack_order", 0},
                                       {"started_date", c.startedDate},
                                       {"next_pack_name", "Medium"},
                                       {"track_type", "Classic"}}));
        EXPECT_EQ(StoredStart("Medium"), DateTimeTicks::ToTicks(now)) << "the next package starts now";
    }
}

// Medium is sent although its level was not completed, so completion is asked of the extra package
// only. With no stored starts, both events fall back to the install date.
TEST_F(PackFinishedTest, TheLastPackageNamesNoNextAndAnExtraPackageIsReportedOnlyOnceCompleted) {
    Quintara::Persistence::KVPlayerPrefs::Set<KVKit::DateTime>("kv_creation_date", Local(2024, 1, 1));
    QAA::PackFinished::Send(campaign, campaign->GetPackageResourcesProvider("Medium"));
    QAA::PackFinished::Send(campaign, campaign->GetPackageResourcesProvider("Gold"));
    EXPECT_EQ(Sent().size(), 1u) << "the open extra package sends nothing";
    // This is Gold's only level, so completing it completes the package and the same call now
    // sends its event.
    CompleteLevel("levelId_3");
    QAA::PackFinished::Send(campaign, campaign->GetPackageResourcesProvider("Gold"));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // Medium ends the path even though extra packages exist: they do not count as its next. The
    // absent name is sent as the text "null", not left out.
    EXPECT_EQ(sent[0], (Parameters{{"pack_name", "Medium"},
                                   {"pack_order", 1},
                                   {"started_date", "2024-01-01"},
                                   {"next_pack_name", "null"},
                                   {"track_type", "Classic"}}));
    // The order is counted within the extra packages, where Gold is third, not across the whole
    // campaign.
    EXPECT_EQ(sent[1], (Parameters{{"pack_name", "Gold"},
                                   {"pack_order", 2},
                                   {"started_date", "2024-01-01"},
                                   {"next_pack_name", "null"},
                                   {"track_type", "Classic"}}));
    EXPECT_FALSE(StoredStart("Easy") || StoredStart("Medium") || StoredStart("Gold"))
        << "no next package, no start registered";
    // Silver heads the extra list, so a start here would mean that the search for a next package
    // had run on from Medium or wrapped round from Gold.
    EXPECT_FALSE(StoredStart("Silver"));
}

}  // namespace
