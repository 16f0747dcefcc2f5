/*
 * Tests the news feature from the bundle records up to the open screen: which entries are listed,
 * what counts as news, how a claim is stored and paid, and when the landing step opens the screen.
 * Each test writes its own small bundle with UseBundle, which also drops the list the provider
 * keeps, and then reads results from the database, the credit and the recorded coin flights. The
 * last test uses the shipped content instead. Services are registered in SetUp before a screen is
 * opened, and a test that needs another database swaps it in before opening.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/bundles/BundleResources.h"
#include "content/testsupport/ContentTestSupport.h"
#include "economy/CreditsReasons.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/NewsEntryDao.h"
#include "persistence/sql/SQLDatabase.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/news/NewsArgs.h"
#include "screens/news/NewsClosedSignal.h"
#include "screens/news/NewsEntryGraphics.h"
#include "screens/news/NewsLandingStep.h"
#include "screens/news/NewsProvider.h"
#include "screens/news/NewsScenes.h"
#include "screens/news/NewsStatus.h"
#include "screens/tests/PopupTestFixture.h"
#include "screens/testsupport/ShopTestSupport.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/signals/SignalDispatcher.h"

namespace {

using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;
using Quintara::News::NewsEntryGraphics;
using Quintara::News::NewsLandingStep;
using Quintara::News::NewsProvider;
using Quintara::News::NewsStatus;
using Quintara::Persistence::NewsEntryDao;
using Quintara::ServiceLocator::GameServices;

// The defaults describe an enabled entry without a reward, so {"plain", 2} is a complete record
// that can only be marked as seen.
struct EntrySpec {
    std::string id;
    int priority;
    bool enabled = true;
    std::string reward = "None";
    int amount = 0;
};

// One announcement's record as the bundle carries it, with its picture.
std::string EntryJson(const EntrySpec& e) {
    // All records share the welcome texts, which is why the "coins" entry is titled "A gift to
    // start with". The sprite name matches the pictures/picture.png that UseBundle packs.
    return nlohmann::json{{"UniqueId", e.id},
                          {"IsEnabled", e.enabled},
                          {"OrderPriority", e.priority},
                          {"TitleLocaleKey", "NewsWelcomeTitleLocaleKey"},
                          {"ContentsLocaleKey", "NewsWelcomeContentsLocaleKey"},
                          {"ImageSprite", "picture"},
                          {"Reward", e.reward},
                          {"Amount", e.amount}}
        .dump();
}

// Reads the texts from the source tree, so expected strings are the shipped ones. An unreadable
// file gives an empty string, on which the JSON parse in the last test throws.
std::string GeneralTexts() {
    std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A game database that reads but refuses every write, as a full disk does.
class WriteFailingDatabase : public Quintara::Persistence::SQLDatabase {
public:
    using SQLDatabase::SQLDatabase;
    // The refusal is reported by the return value, not by an exception, so the caller has to look
    // at the result.
    bool InsertRow(const Quintara::Persistence::TableInfo&, const void*) override { return false; }
};

// The popups' game on the manual clock with a game database, the signal dispatcher, the soft
// currency in memory, a recorded coin flight, and the news bundle the test writes.
class NewsTest : public PopupTesting::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The strings are added before the language is chosen and before a test opens a screen
        // that shows them.
        OstrelLocalization::UI::Localization::AddLocalizationStrings(GeneralTexts());
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        Quintara::News::NewsScenes::RegisterScenes();
        UseDatabase(std::make_shared<Quintara::Persistence::SQLDatabase>(
            "GamePersistence", temp.Path() / "GamePersistence.db", Quintara::Persistence::GameTables::All()));
        // The tests keep their own pointers to the dispatcher and the coin animation, so they can
        // listen to and inspect the same objects the screen gets from the services.
        GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(dispatcher);
        GameServices::RegisterService<Quintara::Currency::ICurrencyAnimation>(coins);
        credit->Install();
        credit->Balance = 0;
    }
    void TearDown() override {
        Quintara::Content::BundleResources::UnloadAll();
        Quintara::Content::BundleResources::SetProvider(nullptr);
        // Closed before the base class tears down, since the database file lies in the fixture's
        // temporary folder.
        database->Dispose();
        PopupFixture::TearDown();
    }

    // Replaces the game database for the rest of the test. The old one is disposed first; on the
    // first call, from SetUp, there is none.
    void UseDatabase(std::shared_ptr<Quintara::Persistence::SQLDatabase> db) {
        if (database) database->Dispose();
        database = std::move(db);
        GameServices::RegisterService<Quintara::Persistence::IDatabase>(database);
    }
    // The news bundle holds these records (none: no bundle at all) as the app's built-in content.
    void UseBundle(const std::vector<EntrySpec>& entries, bool withBundle = true) {
        // Each call starts a new folder and releases the one before, so records of an earlier case
        // cannot leak into the next.
        folder = std::make_unique<ContentTest::BundleFolder>();
        if (withBundle) {
            ContentTest::Entries files{{"pictures/picture.png", ContentTest::TinyPng()}};
            for (const auto& e : entries) files.push_back({"NewsEntry/" + e.id + ".json", EntryJson(e)});
            folder->Add(NewsProvider::BUNDLE_NAME, files);
        }
        // Written after the bundle is added, and also when there is no bundle at all.
        folder->WriteManifest();
        Engine::Application::Configure({.dataDir = temp.Path(), .packagedDataDir = folder->dir.Path()});
        Quintara::Content::BundleResources::SetProvider(nullptr);
        // The provider loads its list once per run. Without this reset a second UseBundle in the
        // same test would still list the first bundle's entries.
        NewsProvider::ResetForTesting();
    }
    // Keeps the provider's order, so a comparison checks the sorting as well as the selection. A
    // failed load throws through this method.
    std::vector<std::string> ListedIds() {
        std::vector<std::string> ids;
        for (const auto& entry : NewsProvider::LoadNewsFromBundle()) ids.push_back(entry->UniqueId);
        return ids;
    }
    // Storing the same id again is expected to replace its row: one test turns "on" from unclaimed
    // to claimed this way.
    void StoreRow(const std::string& id, bool claimed) {
        NewsEntryDao row;
        row.Id = id;
        row.Claimed = claimed;
        database->InsertData(row);
    }
    // Asks the database anew each time, so it shows what was stored and not what a view believes.
    // Check that there is a row before reading Claimed.
    std::optional<NewsEntryDao> Row(const std::string& id) {
        return database->GetObjectOrDefault<NewsEntryDao>("Id", id);
    }

    // Opens the screen as the landing step does and runs frames until it is open.
    Quintara::Popups::PopupBaseGraphics* OpenThroughLandingStep(std::function<void()> finished) {
        // The step is a temporary that is gone after this statement, yet the callback has to run
        // when the screen closes later. It must therefore not depend on the step object.
        NewsLandingStep().StartStep(std::move(finished));
        auto* popup = static_cast<Quintara::Popups::PopupBaseGraphics*>(nullptr);
        // Waits in two stages, first for the popup to exist and then for it to be open. If it
        // never appears, as when the step finishes at once, the result is null.
        runtime.RunUntil([&] { return (popup = Find(SceneNames::WhatsNew)) != nullptr; }, 5, PopupTesting::kFrame);
        if (popup) RunUntilOpen(popup);
        return popup;
    }
    std::vector<NewsEntryGraphics*> Views() {
        std::vector<NewsEntryGraphics*> views;
        for (auto* view : Engine::FindObjectsOfType<NewsEntryGraphics>(false)) views.push_back(view);
        return views;
    }
    // Views that have no entry yet are skipped, and an unknown id gives null.
    NewsEntryGraphics* View(const std::string& id) {
        for (auto* view : Views())
            if (view->Entry() && view->Entry()->UniqueId == id) return view;
        return nullptr;
    }
    // A missing object counts as not shown, so an EXPECT_FALSE on this also passes for an empty
    // reference. The hierarchy is asked because a hidden parent hides its children.
    static bool Shown(const Engine::Ref<Engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    static bool Shown(Engine::Button* button) { return button && button->gameObject()->activeInHierarchy(); }
    // Closed means that the scene is unloaded, not only that the popup is out of sight. False
    // means the wait ran out.
    bool WaitClosed() {
        return runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(SceneNames::WhatsNew); }, 90,
                                PopupTesting::kFrame);
    }

    std::shared_ptr<Quintara::Persistence::SQLDatabase> database;
    std::shared_ptr<Quintara::GameSignals::SignalDispatcher> dispatcher =
        std::make_shared<Quintara::GameSignals::SignalDispatcher>();
    std::shared_ptr<ShopTesting::RecordingCurrencyAnimation> coins =
        std::make_shared<ShopTesting::RecordingCurrencyAnimation>();
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    // Held by the fixture so that the bundle folder stays until the test ends or the next
    // UseBundle.
    std::unique_ptr<ContentTest::BundleFolder> folder;
};

TEST_F(NewsTest, TheListKeepsTheFiveEnabledEntriesOfHighestPriorityAndDropsDisabledOnesFirst) {
    struct Case {
        const char* name;
        std::vector<EntrySpec> entries;
        std::vector<std::string> listed;
    };
    // In the first case priorities 7, 6, 5, 4 and 3 stay, while "e" with 2 and "a" with 1 fall
    // out. The last case fixes the order of the steps: cutting to five before dropping disabled
    // entries would keep "off", "a", "b", "c" and "d", and "e" would be lost.
    const std::vector<Case> cases = {
        {"seven enabled",
         {{"a", 1}, {"b", 7}, {"c", 3}, {"d", 6}, {"e", 2}, {"f", 5}, {"g", 4}},
         {"b", "d", "f", "g", "c"}},
        {"three", {{"a", 1}, {"b", 3}, {"c", 2}}, {"b", "c", "a"}},
        {"a disabled one of the highest priority does not take an enabled one's place",
         {{"off", 99, false}, {"a", 5}, {"b", 4}, {"c", 3}, {"d", 2}, {"e", 1}},
         {"a", "b", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseBundle(c.entries);
        EXPECT_EQ(ListedIds(), c.listed);
    }
    // Loaded once per run: a changed bundle is not read again.
    UseBundle({{"x", 1}});
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"x"});
    // The bundle changes without a reset of the provider, so the list has to stay as first loaded.
    folder->Add(NewsProvider::BUNDLE_NAME, {{"NewsEntry/y.json", EntryJson({"y", 1})}});
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"x"});
}

TEST_F(NewsTest, AnEmptyOrMissingBundleFailsTheLoadAndLeavesTheScreenEmpty) {
    for (const bool withBundle : {true, false}) {
        SCOPED_TRACE(withBundle ? "no entries" : "no bundle");
        UseBundle({}, withBundle);
        // Now the bundle exists but holds no announcement, which must fail in the same way as
        // having no bundle.
        if (withBundle) folder->Add(NewsProvider::BUNDLE_NAME, {{"readme.txt", "nothing here"}});
        // The inner catch checks the message and throws again, so that the outer macro can still
        // check the type.
        EXPECT_THROW(
            {
                try {
                    NewsProvider::LoadNewsFromBundle();
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "Failed to load news entries.");
                    throw;
                }
            },
            std::runtime_error);
        // The status passes the load failure on to its caller and does not answer "no news".
        EXPECT_THROW(NewsStatus::IsThereNews(), std::runtime_error);
    }
    // The landing step goes on at once; the screen opened by hand shows nothing.
    int finished = 0;
    NewsLandingStep().StartStep([&] { ++finished; });
    // No frame has run since StartStep, so the step caught the failure and finished within the
    // call.
    EXPECT_EQ(finished, 1);
    auto* popup = Open(AssetBundleNames::SceneNews, SceneNames::WhatsNew);
    ASSERT_NE(popup, nullptr);
    // A few frames give the screen time to create entries if it were going to.
    Frames(3);
    EXPECT_TRUE(Views().empty());
}

TEST_F(NewsTest, OnlyAnEnabledEntryWithoutAClaimedRowIsNews) {
    // "off" never gets a row. If the enabled flag were ignored, it would still count as news in
    // the last check.
    UseBundle({{"on", 2}, {"off", 1, false}});
    EXPECT_TRUE(NewsStatus::IsThereNews()) << "no row";
    StoreRow("on", false);
    EXPECT_TRUE(NewsStatus::IsThereNews()) << "an unclaimed row";
    StoreRow("on", true);
    EXPECT_FALSE(NewsStatus::IsThereNews()) << "the disabled unclaimed entry is no news";
}

TEST_F(NewsTest, ClaimingPaysOnceAfterTheRowIsWrittenAndTheReopenedScreenShowsTheCheckMark) {
    // "off" has the highest priority and a reward of 500, so showing or paying it by mistake would
    // upset both the view count and the balance.
    UseBundle({{"coins", 3, true, "Coins", 70}, {"plain", 2}, {"off", 9, false, "Coins", 500}});
    std::vector<std::string> order;
    // The returned handle is kept for the whole test so that the listener stays registered. It is
    // declared after the vector it writes to and is therefore destroyed before it.
    auto closedListener = dispatcher->AddScopedListener<Quintara::News::NewsClosedSignal>(
        [&](const Quintara::News::NewsClosedSignal*) { order.push_back("signal"); });
    auto* popup = OpenThroughLandingStep([&] { order.push_back("step finished"); });
    ASSERT_NE(popup, nullptr);

    ASSERT_EQ(Views().size(), 2u) << "the disabled entry is not shown";
    auto* coinsView = View("coins");
    auto* plainView = View("plain");
    ASSERT_TRUE(coinsView && plainView);
    EXPECT_EQ(coinsView->titleLabel->text, "A gift to start with");
    EXPECT_EQ(coinsView->coinButtonLabel->text, "+ 70");
    // The reward decides which button an entry offers: the coin button for coins, the seen button
    // for none.
    EXPECT_TRUE(Shown(coinsView->coinButton.Get()));
    EXPECT_FALSE(Shown(coinsView->seenButton.Get()));
    EXPECT_TRUE(Shown(plainView->seenButton.Get()));
    EXPECT_FALSE(Shown(plainView->coinButton.Get()));
    EXPECT_TRUE(Shown(coinsView->alertBadge));
    EXPECT_FALSE(Shown(coinsView->checkMarkGroup));

    coinsView->coinButton->onClick.Invoke();
    // The click has done all its work by the time Invoke returns; no frames are run before these
    // checks. The row is asserted first because the next line reads through it.
    ASSERT_TRUE(Row("coins"));
    EXPECT_TRUE(Row("coins")->Claimed);
    EXPECT_EQ(credit->Balance, 70);
    EXPECT_EQ(coins->flights, std::vector<int>{70});
    ASSERT_EQ(credit->Transactions.size(), 1u);
    EXPECT_EQ(credit->Transactions[0].Reason, Quintara::Economy::CreditsReasons::NewsReward);
    EXPECT_FALSE(Shown(coinsView->buttonsGroup));
    EXPECT_TRUE(Shown(coinsView->checkMarkGroup));
    EXPECT_FALSE(Shown(coinsView->alertBadge));
    // A claimed entry's picture is drawn at 85 percent of its size.
    EXPECT_FLOAT_EQ(coinsView->image->gameObject()->rectTransform.localScale.x, 0.85f);
    // Calls the claim directly, past the button that is now hidden, so the entry itself has to
    // refuse to pay twice.
    coinsView->ClaimCoinReward();  // a second tap that got through
    EXPECT_EQ(credit->Balance, 70);

    // The plain entry is marked as seen: its row, no coins.
    plainView->seenButton->onClick.Invoke();
    EXPECT_TRUE(Row("plain")->Claimed);
    EXPECT_EQ(credit->Balance, 70);
    EXPECT_TRUE(Shown(plainView->checkMarkGroup));
    // The answer changes while the screen is still open, because both claims are already stored.
    EXPECT_FALSE(NewsStatus::IsThereNews());

    // The back key closes it: the signal first, then the landing step's finish.
    PressBack();
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(order, (std::vector<std::string>{"signal", "step finished"}));
    // Closing must give back everything the open screen took: the input lock and its back key
    // action.
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(BackKeyActions(), 0);

    // Reopened: check marks, nothing to claim, still 70 coins.
    ASSERT_TRUE(Open(AssetBundleNames::SceneNews, SceneNames::WhatsNew, Quintara::News::NewsArgs::Create(nullptr)));
    Frames(2);
    ASSERT_EQ(Views().size(), 2u);
    for (auto* view : Views()) {
        // These are new views in a newly loaded scene, so their claimed state can only come from
        // the stored rows. The pointers from before the close are no longer used.
        EXPECT_TRUE(Shown(view->checkMarkGroup)) << view->Entry()->UniqueId;
        EXPECT_FALSE(Shown(view->buttonsGroup)) << view->Entry()->UniqueId;
    }
    EXPECT_EQ(credit->Balance, 70);
}

TEST_F(NewsTest, TheLandingStepOpensTheScreenOncePerRunAndOnlyWhileNewsWait) {
    UseBundle({{"plain", 1}});
    int finished = 0;
    ASSERT_NE(OpenThroughLandingStep([&] { ++finished; }), nullptr);
    PressBack();
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(finished, 1);
    // The entry is still unclaimed, but the screen has opened by itself once already.
    NewsLandingStep().StartStep([&] { ++finished; });
    // The count rises inside StartStep itself. The frames that follow would reveal a scene load
    // that was started anyway.
    EXPECT_EQ(finished, 2);
    Frames(3);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded(SceneNames::WhatsNew));

    // In a new run with nothing waiting the step finishes at once too.
    NewsLandingStep::ResetForTesting();
    // With the once-per-run mark reset, the claimed row is the only reason left for the screen to
    // stay closed.
    StoreRow("plain", true);
    NewsLandingStep().StartStep([&] { ++finished; });
    EXPECT_EQ(finished, 3);
    Frames(3);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded(SceneNames::WhatsNew));
}

TEST_F(NewsTest, AClaimThatCannotBeStoredPaysNothingAndKeepsItsButton) {
    UseBundle({{"coins", 1, true, "Coins", 40}});
    // Swapped in before the screen opens, so the claim below meets the refusing database.
    UseDatabase(std::make_shared<WriteFailingDatabase>("GamePersistence", temp.Path() / "Failing.db",
                                                       Quintara::Persistence::GameTables::All()));
    ASSERT_NE(Open(AssetBundleNames::SceneNews, SceneNames::WhatsNew), nullptr);
    Frames(2);
    auto* view = View("coins");
    ASSERT_NE(view, nullptr);
    view->coinButton->onClick.Invoke();
    // The row is written before anything is paid, so a refused write ends the claim with no coins
    // and no flight. The reverse order would let a player collect again after a restart.
    EXPECT_EQ(credit->Balance, 0);
    EXPECT_TRUE(coins->flights.empty());
    EXPECT_TRUE(Shown(view->coinButton.Get()));
    EXPECT_FALSE(view->IsClaimed());
}

// The screen's own texts and every shipped announcement's (the record's members name keys, so
// the scan of the screens' sources for keys leaves this folder to this test).
TEST_F(NewsTest, EveryShippedAnnouncementHasItsPictureAndItsTextsInEveryLanguage) {
    Engine::Application::Configure(
        {.dataDir = temp.Path(), .packagedDataDir = std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR)});
    Quintara::Content::BundleResources::SetProvider(nullptr);
    // Loads the records past the provider, so disabled entries and those beyond the first five are
    // checked too.
    const auto all =
        Quintara::Content::BundleResources::LoadAllAssets<Quintara::News::NewsEntry>(NewsProvider::BUNDLE_NAME);
    // Without this an empty bundle would skip the loop and its checks would pass unseen.
    ASSERT_GE(all.size(), 1u);
    const auto texts = nlohmann::json::parse(GeneralTexts());
    for (const auto& entry : all) {
        SCOPED_TRACE(entry->UniqueId);
        EXPECT_TRUE(entry->ImageSprite);
        // The empty default makes a missing key fail just like an empty text.
        for (const char* language : {"en", "es", "de"})
            for (const auto& key : {entry->TitleLocaleKey, entry->ContentsLocaleKey})
                EXPECT_FALSE(texts[language].value(key, std::string()).empty()) << language << " " << key;
    }
    for (const char* language : {"en", "es", "de"})
        for (const char* key : {"NewsTitleLocaleKey", "NewsSeenButtonLocaleKey"})
            EXPECT_FALSE(texts[language].value(key, std::string()).empty()) << language << " " << key;
    // The list is cut at five, so this holds only while at least five shipped announcements are
    // enabled.
    EXPECT_EQ(NewsProvider::LoadNewsFromBundle().size(), 5u);
}

}  // namespace
