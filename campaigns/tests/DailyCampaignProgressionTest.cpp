/*
 * Tests the daily campaign, where a package is a month and a level is a day: the date arithmetic,
 * the start-up registration, completion and medals, the sale of past days and the scenes it opens.
 * In the fixture, Start runs the registration and keeps the campaign, Loaded loads a month so that
 * its levels can be reached, and Play stores a completed row before telling the campaign. The
 * test's own clock decides what today is. Effects are read back from database rows, recorded
 * analytics events, the credit's transactions and the recorded scene loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaigns/ClassicCampaignProgression.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/DailyCampaignProgression.h"
#include "campaigns/daily/DailyCampaignService.h"
#include "campaigns/daily/DailyDates.h"
#include "campaigns/daily/DailyLevelSelectSceneArguments.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "campaigns/testsupport/DailyCampaignTestSupport.h"
#include "content/config/PackageConfig.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace {

using namespace Quintara::Campaign;
using namespace Quintara::Campaign::Testing;
using Quintara::Analytics::AnalyticsRecorder;
using Quintara::Persistence::LevelProgressDao;
using Quintara::ServiceLocator::GameServices;

// Pads to two digits, so 7 becomes "07"; meant for months and days.
std::string Two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }
// Keeps the date part alone, so comparisons made through it ignore the hour, the kind and the
// offset. Tests that care about those compare them separately.
std::string Text(const KVKit::DateTime& date) {
    return std::to_string(date.Year) + "-" + Two(date.Month) + "-" + Two(date.Day);
}
// 3 February 2018 gives "levelId_20180203"; without the padding the id would not match the
// content.
std::string LevelIdOf(int year, int month, int day) {
    return "levelId_" + std::to_string(year) + Two(month) + Two(day);
}

// The pure month arithmetic: no culture text, leap years, the package ids and their months.
TEST(DailyDatesTest, MonthsPackagesAndIdsComeFromNumbers) {
    struct Case {
        int year, month, days;
        const char* id;
        // Months counted from January 2017 as 0: February 2020 is 3 * 12 + 1 = 37, and months
        // before 2017 are negative.
        int index;
    };
    // 2100 and 2000 check the century rule: 2100 is not divisible by 400 and has no leap day,
    // while 2000 is and has one.
    const Case cases[] = {{2017, 1, 31, "Dailies2017_01", 0},   {2017, 2, 28, "Dailies2017_02", 1},
                          {2020, 2, 29, "Dailies2020_02", 37},  {2020, 7, 31, "Dailies2020_07", 42},
                          {2020, 12, 31, "Dailies2020_12", 47}, {2100, 2, 28, "Dailies2100_02", 997},
                          {2000, 2, 29, "Dailies2000_02", -203}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(DailyDates::DaysInMonth(c.year, c.month), c.days);
        EXPECT_EQ(DailyCampaignProgression::GetDailyPackageId(c.year, c.month), c.id);
        // Any day of a month leads to the same package; the 9th stands for all of them.
        EXPECT_EQ(DailyCampaignProgression::GetDailyPackageId(Date(c.year, c.month, 9)), c.id);
        EXPECT_EQ(DailyDates::PackageIndexOfMonth(c.year, c.month), c.index);
        const auto parsed = DailyDates::MonthOfPackageId(c.id);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(Text(*parsed), Text(Date(c.year, c.month, 1)));
        // The way back from an index is checked from January 2017 on, which leaves out the -203 of
        // the year 2000.
        if (c.index >= 0) {
            EXPECT_EQ(Text(DailyDates::MonthOfPackageIndex(c.index)), Text(Date(c.year, c.month, 1)));
        }
    }
    // The 25th package is dated 1 January 2019.
    EXPECT_EQ(Text(DailyDates::MonthOfPackageIndex(24)), "2019-01-01");
    // No number, no month part, months on both sides of 1 to 12, and a year with too many digits.
    // Each must give an empty result, not a neighbouring month.
    for (const char* bad : {"Dailies", "Dailies2017", "Dailies2017_13", "Dailies2017_00", "Dailies99999999_01"})
        EXPECT_FALSE(DailyDates::MonthOfPackageId(bad)) << bad;

    // The start of the month keeps the kind and the zone, whatever the time of day.
    KVKit::DateTime late = Date(2018, 3, 31);
    // These fields are moved away from their usual values so that one lost or reset by mistake
    // shows in the checks below.
    late.Hour = 23;
    late.Minute = 59;
    late.Kind = KVKit::DateTimeKind::Local;
    late.OffsetMinutes = 120;
    const auto first = DailyDates::StartOfMonth(late);
    EXPECT_EQ(Text(first), "2018-03-01");
    EXPECT_EQ(first.Hour, 0);
    EXPECT_EQ(first.Kind, KVKit::DateTimeKind::Local);
    EXPECT_EQ(first.OffsetMinutes, 120);
    EXPECT_EQ(Text(DailyDates::AddMonths(first, 10)), "2019-01-01");
    // March less three months is December of the year before; subtracting from the month number
    // alone would give month 0.
    EXPECT_EQ(Text(DailyDates::AddMonths(first, -3)), "2017-12-01");
    // 6 days to the end of January, 28 in February and 1 in March make 35.
    EXPECT_EQ(DailyDates::DaysBetween(Date(2017, 1, 25), Date(2017, 3, 1)), 35);
    EXPECT_EQ(DailyDates::DaysBetween(Date(2020, 2, 28), Date(2020, 3, 1)), 2);
    // The result is signed, so swapping the dates gives the same number below zero.
    EXPECT_EQ(DailyDates::DaysBetween(Date(2017, 3, 1), Date(2017, 1, 25)), -35);
}

// The daily campaign over the generated content the build ships (one package a month from
// January 2017, a level a day), a real game database, and a clock the test sets.
class DailyCampaignTest : public CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        // In place before Start creates the campaign; the purchase test replaces it before each
        // Start of its own. The price is text here and a bare number there, and both forms are
        // read.
        remoteConfig->values["DailyPurchaseRemoteConfig"] = R"({"Price": "100"})";
        dlc_ = GeneratedDailies::UseBuiltBundles();
    }
    void TearDown() override {
        // Disposed of before the base fixture is taken down. The pointer is null when a test did
        // not start a campaign or has already released it.
        if (campaign) campaign->Dispose();
        campaign.reset();
        CampaignFixture::TearDown();
    }

    // Failures use EXPECT because ASSERT cannot be used in a function that returns a value; a test
    // that needs the campaign goes on after a failure here.
    std::shared_ptr<DailyCampaignProgression> Start() {
        auto task = RegisterDailyCampaign(GeneratedDailies::ResourcesProvider(dlc_), clock.Clock());
        EXPECT_TRUE(Await(task));
        campaign = task.Result();
        EXPECT_TRUE(campaign);
        return campaign;
    }
    // Null when the campaign has no such month. A day's level can be found or bought once its
    // month has been loaded this way.
    std::shared_ptr<PackageResourcesProvider> Loaded(int year, int month) {
        auto package = campaign->GetPackageResourcesProvider(year, month);
        if (!package) return nullptr;
        auto load = package->LoadPack();
        EXPECT_TRUE(Await(load));
        return package;
    }
    // The day's row stored as completed, then the campaign told, as the puzzle screen does.
    void Play(int year, int month, int day) {
        auto row = LevelProgressDao::FromLevelId(CampaignType::Daily, LevelIdOf(year, month, day));
        row.Completed = true;
        database->InsertData(row);
        campaign->MarkLevelAsCompleted(row.Id, DailyCampaignProgression::GetDailyPackageId(year, month));
    }
    // Empty for a day that has no stored row, which is the state of a day not yet started, bought
    // or completed.
    std::optional<LevelProgressDao> Row(int year, int month, int day) {
        return database->GetObjectOrDefault<LevelProgressDao>("Id", LevelIdOf(year, month, day));
    }
    // One line per milestone event, made of its text parameters joined by spaces, such as "Bronze
    // 2017/03". Parameters that hold no text are left out, and other events are passed over.
    std::vector<std::string> Milestones() {
        std::vector<std::string> lines;
        for (const auto& record : recorder->OfKind(AnalyticsRecorder::Kind::Event)) {
            if (record.name != "daily_milestone_reached") continue;
            std::string line;
            for (const auto& parameter : record.parameters)
                if (auto* text = parameter.Text()) line += (line.empty() ? "" : " ") + *text;
            lines.push_back(line);
        }
        return lines;
    }

    // Today is 14 February 2018 until a test moves the clock, so all of 2017 is in the past.
    ManualDailyClock clock{2018, 2, 14};
    std::shared_ptr<DailyCampaignProgression> campaign;

private:
    std::shared_ptr<Quintara::Content::DlcProvider> dlc_;
};

TEST_F(DailyCampaignTest, TheStartUpStepRegistersTheCampaignWithEveryMonthOfItsContent) {
    Start();
    EXPECT_EQ(GameServices::GetService<IDailyCampaignProgression>(), campaign);
    EXPECT_EQ(campaign->Type(), CampaignType::Daily);
    const int months = campaign->TotalPackages();
    ASSERT_GE(months, 24);  // the generated content covers 2017 and 2018 at least
    EXPECT_EQ(campaign->CampaignConfig()->Id, "dailies");
    EXPECT_TRUE(campaign->GetPackageResourcesProvider(2017, 1));
    EXPECT_TRUE(campaign->GetPackageResourcesProvider(Date(2018, 12, 31)));
    EXPECT_FALSE(campaign->GetPackageResourcesProvider(2016, 12));
    // Indexes start at 0, so the index equal to the number of packages is the first month after
    // the content.
    EXPECT_FALSE(campaign->GetPackageResourcesProvider(DailyDates::MonthOfPackageIndex(months)));
    EXPECT_EQ(campaign->GetDailyLevelPrice(), 100);
    EXPECT_EQ(campaign->GetPackageCost("Dailies2017_01"), -1);
    EXPECT_EQ(campaign->GetPackageReleaseDate("Dailies2017_01").Year, 1);
    EXPECT_EQ(Text(campaign->Now()), "2018-02-14");
}

// The month of a package is known by its id, by the date it was given at start-up and by its
// position in the campaign's list: over a gapless content all three agree.
TEST_F(DailyCampaignTest, TheThreeDatingsOfAPackageAgree) {
    Start();
    const int months = campaign->TotalPackages();
    // The start, both sides of the first year's end (11 is December 2017, 12 is January 2018), the
    // end of the second year, and the last month whatever the length of the content.
    for (int n : {0, 1, 11, 12, 13, 23, months - 1}) {
        const auto expected = DailyDates::MonthOfPackageIndex(n);
        SCOPED_TRACE(Text(expected));
        auto package = campaign->GetPackageResourcesProvider(expected.Year, expected.Month);
        ASSERT_TRUE(package);
        const auto byId = DailyCampaignProgression::GetDateForPackage(*package, 1);
        const auto byStartUp = campaign->GetPackageDateTime(package);
        const auto byPosition = package->GetDailyDate(0, *campaign);
        EXPECT_EQ(Text(byId), Text(expected));
        EXPECT_EQ(Text(byStartUp), Text(expected));
        EXPECT_EQ(Text(byPosition), Text(expected));
        // One call counts days from 1 and the other takes a position from 0, so 17 and 16 mean the
        // same day.
        EXPECT_EQ(Text(DailyCampaignProgression::GetDateForPackage(*package, 17)),
                  Text(package->GetDailyDate(16, *campaign)));
    }
}

TEST_F(DailyCampaignTest, EachDayPlaysTheLevelAtItsPositionInItsMonthsPackage) {
    Start();
    EXPECT_FALSE(campaign->GetLevelConfigOfDateTime(clock.Now()));  // the month is not loaded yet
    auto february = Loaded(2018, 2);
    ASSERT_TRUE(february);
    // February 2018 has one level for each of its 28 days, which the loop below relies on.
    ASSERT_EQ(february->LevelConfigs().size(), 28u);
    auto today = campaign->GetLevelConfigOfDateTime(clock.Now());
    ASSERT_TRUE(today);
    EXPECT_EQ(today->Id, "levelId_20180214");
    for (int day = 1; day <= 28; ++day) {
        auto level = campaign->GetLevelConfigOfDateTime(Date(2018, 2, day));
        ASSERT_TRUE(level) << day;
        EXPECT_EQ(level->Id, LevelIdOf(2018, 2, day));
        EXPECT_EQ(Text(february->GetDailyDate(day - 1, *campaign)), Text(Date(2018, 2, day)));
    }
    EXPECT_FALSE(campaign->GetLevelConfigOfDateTime(Date(2018, 2, 29)));  // no such day
    // Day 0 would be position -1, just as day 29 would be position 28; both lie outside the list
    // and must give nothing.
    EXPECT_FALSE(campaign->GetLevelConfigOfDateTime(Date(2018, 2, 0)));
    EXPECT_FALSE(campaign->GetLevelConfigOfDateTime(Date(2016, 12, 14)));  // no package

    auto open = campaign->GoToLevelScene(Date(2018, 2, 3));
    ASSERT_TRUE(Await(open));
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    EXPECT_EQ(sceneLoader->loads[0].bundle + "/" + sceneLoader->loads[0].scene, "nonogram/Nonogram");
    // Opening the scene also makes the chosen day the package's current level.
    ASSERT_TRUE(february->CurrentLevelConfig);
    EXPECT_EQ(february->CurrentLevelConfig->Id, "levelId_20180203");
    // A day without a level opens nothing.
    auto none = campaign->GoToLevelScene(Date(2016, 1, 1));
    ASSERT_TRUE(Await(none));
    // Still the one load from before, so the request without a level completed quietly.
    EXPECT_EQ(sceneLoader->loads.size(), 1u);
}

TEST_F(DailyCampaignTest, TheTotalCountsEveryLevelOfTheMonthsThatHaveBegun) {
    Start();
    struct Case {
        int year, month, day;
        int total;
    };
    // A month counts in full from its first day: the total is already 31 on 1 January 2017 and 31
    // + 28 + 31 = 90 on 3 March. December 2016 lies before the content and gives 0.
    const Case cases[] = {{2016, 12, 31, 0}, {2017, 1, 1, 31}, {2017, 3, 3, 31 + 28 + 31}, {2017, 12, 31, 365}};
    for (const auto& c : cases) {
        // The clock moves while the campaign runs, so the total has to follow it at each call and
        // cannot be fixed at start-up.
        clock.Set(c.year, c.month, c.day, 0);
        EXPECT_EQ(campaign->GetTotalLevelsCount(), c.total) << Text(clock.Now());
    }
}

TEST_F(DailyCampaignTest, CompletionsCountDailyRowsOnlyAndSendTheMonthsMilestones) {
    // A completed level of another campaign and a daily one merely started: neither may add to the
    // count of completed days.
    auto classic = LevelProgressDao::FromLevelId(CampaignType::Classic, "levelId_1");
    classic.Completed = true;
    database->InsertData(classic);
    auto started = LevelProgressDao::FromLevelId(CampaignType::Daily, LevelIdOf(2017, 1, 5));
    database->InsertData(started);  // started, not completed
    Start();
    EXPECT_EQ(campaign->GetCompletedLevelsCount(), 0);
    EXPECT_FALSE(campaign->NewlyCompletedLevel());

    // March 2017: 31 days. The 7th, 14th and 21st completions earn the medals, the last the crown.
    std::vector<std::string> expected;
    for (int day = 1; day <= 31; ++day) {
        Play(2017, 3, day);
        if (day == 7) expected.push_back("Bronze 2017/03");
        if (day == 14) expected.push_back("Silver 2017/03");
        if (day == 21) expected.push_back("Gold 2017/03");
        if (day == 31) expected.push_back("Crown 2017/03");
        // The whole list is compared after each day, so a milestone sent early, late or twice
        // fails on the very day it happens.
        EXPECT_EQ(Milestones(), expected) << "after day " << day;
    }
    EXPECT_EQ(campaign->GetCompletedLevelsCount(), 31);
    // The 31st completion finishes the month, which then counts as one completed package.
    EXPECT_EQ(campaign->CurrentCompletedPackages(), 1);
    EXPECT_TRUE(campaign->NewlyCompletedLevel());
    // A refresh must arrive at the same totals and not add the 31 completions a second time.
    campaign->RefreshCurrentProgression();
    EXPECT_EQ(campaign->GetCompletedLevelsCount(), 31);
    EXPECT_EQ(campaign->CurrentCompletedPackages(), 1);
}

TEST_F(DailyCampaignTest, MonthProgressCountsTheMonthsCompletedDaysAndItsMedals) {
    Start();
    for (int day = 1; day <= 14; ++day) Play(2018, 2, day);  // this month
    for (int day = 1; day <= 7; ++day) Play(2017, 7, day);
    for (int day = 1; day <= 31; ++day) Play(2017, 8, day);
    struct Case {
        KVKit::DateTime date;
        int completed, total;
        bool bronze, silver, gold, crown;
        float proportion;
    };
    // The date may be any day of the month. 14 of 28 days is 0.5 and earns silver, 7 of 31 earns
    // bronze alone, and the crown needs every day. February 2016 has no package but still totals
    // 29, the calendar length of that month.
    const Case cases[] = {
        {Date(2018, 2, 1), 14, 28, true, true, false, false, 0.5f},
        {Date(2017, 7, 20), 7, 31, true, false, false, false, 7.0f / 31},
        {Date(2017, 8, 2), 31, 31, true, true, true, true, 1.0f},
        {Date(2017, 9, 2), 0, 30, false, false, false, false, 0.0f},
        {Date(2016, 2, 2), 0, 29, false, false, false, false, 0.0f},  // no package
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.date));
        const auto progress = campaign->GetMonthProgress(c.date);
        EXPECT_EQ(progress.Completed, c.completed);
        EXPECT_EQ(progress.Total, c.total);
        EXPECT_EQ(progress.HasBronze(), c.bronze);
        EXPECT_EQ(progress.HasSilver(), c.silver);
        EXPECT_EQ(progress.HasGold(), c.gold);
        EXPECT_EQ(progress.HasCrown(), c.crown);
        EXPECT_FLOAT_EQ(progress.Proportion(), c.proportion);
    }
    // A month after the current one shows nothing even with completed rows.
    clock.Set(2017, 7, 31);
    // August has all 31 rows and counted 31 above. With the clock on the last day of July it shows
    // 0, while July, now the current month, keeps its 7.
    EXPECT_EQ(campaign->GetMonthProgress(Date(2017, 8, 1)).Completed, 0);
    EXPECT_EQ(campaign->GetMonthProgress(Date(2017, 7, 1)).Completed, 7);
}

// A past day bought for its price: the balance is checked first, a price of 0 or less is refused,
// a second purchase spends nothing; bought without currency (after an ad) spends nothing.
TEST_F(DailyCampaignTest, BuyingAPastDayChecksTheBalanceAndSpendsThePriceOnce) {
    struct Case {
        const char* name;
        const char* price;
        int balance;
        bool consumeCurrency;
        bool boughtBefore;
        DailyLevelPurchase result;
        int balanceAfter;
        bool boughtAfter;
    };
    // The balance test includes equality: 100 buys at a price of 100, and 99 does not. After an ad
    // a balance of 0 is enough, because nothing is spent.
    const Case cases[] = {
        {"enough coins", "100", 150, true, false, DailyLevelPurchase::Bought, 50, true},
        {"exactly enough", "100", 100, true, false, DailyLevelPurchase::Bought, 0, true},
        {"not enough coins", "100", 99, true, false, DailyLevelPurchase::NotEnoughCurrency, 99, false},
        {"a price of 0", "0", 150, true, false, DailyLevelPurchase::InvalidPrice, 150, false},
        {"a negative price", "-5", 150, true, false, DailyLevelPurchase::InvalidPrice, 150, false},
        {"already bought", "100", 150, true, true, DailyLevelPurchase::AlreadyBought, 150, true},
        {"after an ad", "100", 0, false, false, DailyLevelPurchase::Bought, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remoteConfig->values["DailyPurchaseRemoteConfig"] = std::string(R"({"Price": )") + c.price + "}";
        auto credit = std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
        credit->Balance = c.balance;
        credit->Install();
        // The row bought in the case before has to go, or the next case would find the day already
        // bought.
        if (auto earlier = Row(2018, 2, 3)) database->DeleteData(*earlier);
        if (c.boughtBefore) {
            auto row = LevelProgressDao::FromLevelId(CampaignType::Daily, LevelIdOf(2018, 2, 3));
            row.Bought = true;
            database->InsertData(row);
        }
        Start();
        // The month must be loaded first, otherwise the purchase would end in NoLevel before price
        // or balance mattered.
        ASSERT_TRUE(Loaded(2018, 2));
        Engine::Testing::LogCapture log;
        EXPECT_EQ(campaign->BuyDailyLevel(Date(2018, 2, 3), c.consumeCurrency), c.result);
        EXPECT_EQ(credit->Balance, c.balanceAfter);
        const auto row = Row(2018, 2, 3);
        // A missing row counts as not bought, which is how the refused purchases leave the day.
        EXPECT_EQ(row && row->Bought, c.boughtAfter);
        if (row) {
            EXPECT_EQ(row->Type, CampaignType::Daily);
        }
        // A transaction is expected for a purchase paid in currency; refusals, repeats and the
        // purchase after an ad must leave the list empty.
        if (c.result == DailyLevelPurchase::Bought && c.consumeCurrency) {
            ASSERT_EQ(credit->Transactions.size(), 1u);
            EXPECT_EQ(credit->Transactions[0].Reason, "Level Bought");
        } else {
            EXPECT_TRUE(credit->Transactions.empty());
        }
        if (c.boughtBefore) {
            EXPECT_TRUE(log.Contains("Level (2018-02-03) has already been bought!"));
        }
        // Each case starts its own campaign, and TearDown would reach just the last one, so this
        // one is released here.
        campaign->Dispose();
        campaign.reset();
    }
    // A day without a loaded level is not sold.
    Start();
    // No currency is asked for, so neither price nor balance stands in the way, and the missing
    // level alone refuses the sale.
    EXPECT_EQ(campaign->BuyDailyLevel(Date(2016, 5, 5), false), DailyLevelPurchase::NoLevel);
}

TEST_F(DailyCampaignTest, TheCalendarOpensOnTheDayAskedAndTellsOfANewCompletionOnce) {
    Start();
    // With no package given the calendar opens on today. Nothing has been completed yet, so this
    // first opening has no milestone to animate.
    campaign->GoToCampaignScene(nullptr);
    Play(2018, 2, 10);
    auto march = Loaded(2017, 3);
    // The calendar opened for a package takes its date from the package's current level, here 17
    // March.
    march->SetCurrentLevel("levelId_20170317");
    campaign->GoToLevelSelectScene(march);
    campaign->GoToLevelSelectScene(Date(2017, 5, 6));
    campaign->OpenCampaignPagedTutorial();
    // Three calendars and then the tutorial, in the order of the calls above.
    ASSERT_EQ(sceneLoader->loads.size(), 4u);
    struct Expected {
        const char* date;
        bool animate;
    };
    // The completion comes after the first opening, so the second one animates and uses it up, and
    // the third is back to false.
    const Expected calendars[] = {{"2018-02-14", false}, {"2017-03-17", true}, {"2017-05-06", false}};
    for (int i = 0; i < 3; ++i) {
        const auto& load = sceneLoader->loads[static_cast<size_t>(i)];
        EXPECT_EQ(load.bundle + "/" + load.scene, "daily-level-select/DailyLevelSelect");
        EXPECT_TRUE(load.withLoading);
        auto args = std::dynamic_pointer_cast<DailyLevelSelectSceneArguments>(load.args);
        ASSERT_TRUE(args);
        EXPECT_EQ(Text(args->StartDate), calendars[i].date);
        EXPECT_EQ(args->AnimateMilestones, calendars[i].animate);
        EXPECT_FALSE(args->VideoAdController);
    }
    EXPECT_EQ(sceneLoader->loads[3].bundle + "/" + sceneLoader->loads[3].scene,
              "popup-paged-tutorial/PopupPagedTutorial");
    // Additive, so the tutorial is laid over the scene in place and does not replace it.
    EXPECT_EQ(sceneLoader->loads[3].mode, Engine::LoadSceneMode::Additive);
}

// A campaign resources provider whose package loads fail on demand.
class FailingDailies : public FakeCampaignResourcesProvider {
public:
    // The exception leaves the call itself and not the returned task, because this is a plain
    // function and no coroutine. Start-up has to cope with it at the point of the call.
    KVKit::Task<std::shared_ptr<Quintara::Content::PackageConfig>> LoadPackageConfig(const std::string& id) override {
        if (id == throwing) throw std::runtime_error("the bundle is corrupt");
        return FakeCampaignResourcesProvider::LoadPackageConfig(id);
    }
    std::string throwing;
};

// A month that fails to load is skipped and later months take earlier dates at start-up (by
// position and id they keep theirs); a campaign without any configuration still completes Init;
// and the daily step failing leaves the other campaigns registered.
TEST_F(DailyCampaignTest, InitSkipsAFailingMonthAndNeverTakesTheOtherCampaignsDown) {
    auto resources = std::make_shared<FailingDailies>();
    resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
    resources->config->Id = "dailies";
    for (int n = 0; n < 4; ++n) {
        const auto month = DailyDates::MonthOfPackageIndex(n);
        const auto id = DailyCampaignProgression::GetDailyPackageId(month);
        resources->config->CampaignPackageIds.push_back(id);
        // February stays in the campaign's list but has no package behind it, so two kinds of
        // failure meet in one start-up: a month that is not there and one that throws.
        if (n != 1) resources->packages[id] = Package(id, {LevelIdOf(month.Year, month.Month, 1)});
    }
    resources->throwing = "Dailies2017_03";  // February is missing, March throws

    auto classic = std::make_shared<ClassicCampaignProgression>(std::make_shared<FakeCampaignResourcesProvider>());
    GameServices::RegisterService<IClassicCampaignProgression>(classic);
    // Opened before the start-up step, because the messages checked below are written while it
    // runs.
    Engine::Testing::LogCapture log;
    auto task = RegisterDailyCampaign(resources, clock.Clock());
    ASSERT_TRUE(Await(task));
    campaign = task.Result();
    ASSERT_TRUE(campaign);
    EXPECT_EQ(GameServices::GetService<IClassicCampaignProgression>(), classic);
    EXPECT_EQ(GameServices::GetService<IDailyCampaignProgression>(), campaign);
    EXPECT_TRUE(campaign->GetPackageResourcesProvider(2017, 1));
    EXPECT_FALSE(campaign->GetPackageResourcesProvider(2017, 2));
    EXPECT_FALSE(campaign->GetPackageResourcesProvider(2017, 3));
    auto april = campaign->GetPackageResourcesProvider(2017, 4);
    ASSERT_TRUE(april);
    // January takes index 0 and April, the next one loaded, takes index 1, which is February 2017.
    EXPECT_EQ(Text(campaign->GetPackageDateTime(april)), "2017-02-01");  // the second loaded
    EXPECT_EQ(Text(DailyCampaignProgression::GetDateForPackage(*april, 1)), "2017-04-01");
    EXPECT_EQ(Text(april->GetDailyDate(0, *campaign)), "2017-04-01");
    EXPECT_TRUE(log.Contains("Dailies2017_03 is not loaded: the bundle is corrupt"));
    // Released by hand, because the variable takes the second campaign below and TearDown disposes
    // of what it holds last.
    campaign->Dispose();

    // Nothing to read at all: Init completes, empty.
    auto empty = std::make_shared<FakeCampaignResourcesProvider>();
    auto second = RegisterDailyCampaign(empty, clock.Clock());
    ASSERT_TRUE(Await(second));
    campaign = second.Result();
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->TotalPackages(), 0);
    EXPECT_EQ(campaign->GetTotalLevelsCount(), 0);
    EXPECT_FALSE(campaign->GetLevelConfigOfDateTime(clock.Now()));
    EXPECT_TRUE(log.Contains("Init ended early"));

    // No provider: nothing registered in its place, the classic campaign stays.
    GameServices::RegisterService<IDailyCampaignProgression>(nullptr);
    // The daily service was emptied just before, so the null found below shows that this call
    // registered nothing.
    auto none = DailyCampaignService::InitializeDailyCampaignProgressionService(nullptr);
    ASSERT_TRUE(Await(none));
    // The task completes with a null campaign and does not fail, so a caller has to check the
    // result.
    EXPECT_FALSE(none.Result());
    EXPECT_FALSE(GameServices::GetService<IDailyCampaignProgression>());
    EXPECT_EQ(GameServices::GetService<IClassicCampaignProgression>(), classic);
}

TEST(DailyCampaignServiceTest, TheSwitchIsOffUnlessAskedFor) {
    EXPECT_FALSE(DailyCampaignService::IsEnabled());
    ManualDailyClock clock(2017, 6, 1);
    DailyCampaignService::Enable(clock.Clock());
    EXPECT_TRUE(DailyCampaignService::IsEnabled());
    ASSERT_TRUE(DailyCampaignService::EnabledClock());
    // The first call fetches the stored clock and the second asks it for the date, which must be
    // that of the clock given to Enable.
    EXPECT_EQ(Text(DailyCampaignService::EnabledClock()()), "2017-06-01");
    // The switch is static and outlives this test, so it is turned off again for the tests that
    // follow in the same process.
    DailyCampaignService::Reset();
    EXPECT_FALSE(DailyCampaignService::IsEnabled());
}

}  // namespace
