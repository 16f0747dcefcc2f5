/*
 * Tests the rating prompt at three levels: the decision rules as a plain function, the rating
 * module with its side effects recorded, and the popup played through scene loading. The popup
 * fixture gives one in-memory preference store to both the popup's flags and the rating module,
 * and puts that module where the popup looks for it. Close callbacks, opened addresses and
 * analytics answers are collected, so a test presses a button, waits for the scene to settle and
 * compares what was left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/app/IAppAnalytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/app/KVApp.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "screens/rating/Rating.h"
#include "screens/rating/RatingGraphics.h"
#include "screens/rating/RatingScene.h"
#include "screens/tests/PopupTestFixture.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace {

using KVKit::RatingValue;
using Quintara::Rating::PopupRatingRemoteConfig;
using Quintara::Rating::RatingGraphics;
using Location = RatingGraphics::RatingLocation;
using Type = RatingGraphics::RatingType;

// Keeps the rating answers in call order and drops the install and session events, so a test can
// compare the whole sequence at once.
class RecordingAppAnalytics : public KVKit::IAppAnalytics {
public:
    void LogInstall(KVKit::InternetStatus, bool, std::chrono::duration<double, std::milli>) override {}
    void LogSessionStart(KVKit::InternetStatus, bool, std::chrono::duration<double, std::milli>) override {}
    void LogRating(RatingValue value) override { answers.push_back(value); }
    std::vector<RatingValue> answers;
};

TEST(RatingRulesTest, TheStarRuleThenTheDailyRuleDecideAfterALevelAndTheMapAsksByItsFlag) {
    struct Case {
        const char* name;
        Location location;
        PopupRatingRemoteConfig config;
        int stars;
        std::optional<int> dailies;
        bool asks;
    };
    const PopupRatingRemoteConfig stars{.MinimumStars = 20, .ShowEveryNStars = 10};
    // The star interval is set to 0 on purpose: at 1 or more the star rule would settle the answer
    // and the daily rule would not be reached.
    const PopupRatingRemoteConfig dailies{.ShowEveryNStars = 0, .ShowEveryNDailies = 5, .MinimumStarsForDailies = 10};
    // The minimum of 99 is far above the 0 stars of its case, which shows that the map's answer
    // depends on the flag alone.
    const PopupRatingRemoteConfig mapOn{.MinimumStars = 99, .ShowEveryNStars = 10, .ShowBeforeCompletePack = true};
    // The rows sit on the edges of the rules: 19 against a minimum of 20, 25 % 10 = 5 against 30 %
    // 10 = 0, and for the dailies 7 % 5 = 2 against 10 % 5 = 0.
    const std::vector<Case> cases = {
        {"below the minimum", Location::EndGame, stars, 19, std::nullopt, false},
        {"at the minimum", Location::EndGame, stars, 20, std::nullopt, true},
        {"not a multiple", Location::EndGame, stars, 25, std::nullopt, false},
        {"a later multiple", Location::EndGame, stars, 30, std::nullopt, true},
        {"no rule", Location::EndGame, {}, 30, 10, false},
        {"dailies: a multiple", Location::EndGame, dailies, 10, 10, true},
        {"dailies: not a multiple", Location::EndGame, dailies, 10, 7, false},
        {"dailies: too few stars", Location::EndGame, dailies, 9, 10, false},
        {"dailies: no daily campaign", Location::EndGame, dailies, 10, std::nullopt, false},
        {"map with its flag", Location::Map, mapOn, 0, std::nullopt, true},
        {"map without it", Location::Map, stars, 20, std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RatingGraphics::ShouldAsk(c.location, c.config, c.stars, c.dailies), c.asks) << c.name;
    // 7 is outside the enumeration, so it passes both cases of the switch and reaches the throw
    // after it.
    EXPECT_THROW(RatingGraphics::ShouldAsk(static_cast<Location>(7), stars, 20, std::nullopt),
                 KVKit::ArgumentOutOfRangeException);
}

TEST(RatingModuleTest, RateAndNeverDisableRatingForGoodLaterDoesNotAndOnlyRateOpensTheStore) {
    auto analytics = std::make_shared<RecordingAppAnalytics>();
    auto prefs = std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    std::vector<std::string> opened, scenes;
    // The openers capture the two vectors by reference, so the vectors are declared before the
    // module and outlive it.
    KVKit::Rating rating(
        "https://store.test/quintara", analytics, prefs, [&](const std::string& url) { opened.push_back(url); },
        [&](const std::string& screen) { scenes.push_back(screen); });
    EXPECT_FALSE(rating.ShowNativePopUp());
    // Later comes first, while nothing is disabled yet, so the prompt opening right after it shows
    // that this answer leaves rating enabled.
    rating.LaterButton();
    rating.ShowRatingPopUp("PopupRating");
    EXPECT_EQ(scenes, std::vector<std::string>{"PopupRating"}) << "later keeps the prompt";
    rating.NeverButton();
    rating.ShowRatingPopUp("PopupRating");
    EXPECT_EQ(scenes.size(), 1u) << "never silences the prompt";
    // Never has already disabled rating. Without this reset the IsRatingDisabled check below would
    // pass even if RateButton stored nothing.
    rating.ClearUserRatingHistory();
    rating.RateButton();
    EXPECT_TRUE(rating.IsRatingDisabled());
    // Checked at the end, so the single address also shows that Later and Never opened nothing.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/quintara"});
    EXPECT_EQ(analytics->answers,
              (std::vector<RatingValue>{RatingValue::Later, RatingValue::Never, RatingValue::Rate}));
}

TEST(RatingModuleTest, TheStorePageFollowsThePlatform) {
    using P = KVKit::RatingFactory::StorePlatform;
    // The same two ids go in each time, so the results show which one a platform uses: the
    // application id on Android, the numeric id on iOS, neither elsewhere.
    EXPECT_EQ(KVKit::RatingFactory::StorePage(P::Android, "com.kvstudio.quintara", "123"),
              "https://play.google.com/store/apps/details?id=com.kvstudio.quintara");
    EXPECT_EQ(KVKit::RatingFactory::StorePage(P::IOS, "com.kvstudio.quintara", "123"),
              "itms-apps://itunes.apple.com/app/id123");
    EXPECT_EQ(KVKit::RatingFactory::StorePage(P::Other, "com.kvstudio.quintara", "123"),
              KVKit::RatingFactory::STUDIO_SITE);
}

// The popup over the real scene loader and popup base: its pages and what each answer does.
class RatingPopupTest : public PopupTesting::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The popup's flags go through this static accessor, so it must point at the test's store
        // before a popup reads them.
        Quintara::Persistence::KVPlayerPrefs::SetInstance(prefs);
        Quintara::Rating::RatingScene::RegisterScenes();
        rating = std::make_shared<KVKit::Rating>("https://store.test/q", analytics, prefs,
                                                 [this](const std::string& url) { opened.push_back(url); });
        // The review page's yes finds the module through this static; otherwise RateButton would
        // not be reached.
        KVKit::KVApp::Rating = rating;
    }
    void TearDown() override {
        // The accessor is static and would otherwise carry this test's store into the next one.
        Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);
        PopupFixture::TearDown();
    }
    // Calls LoadAndShow directly, so the asking rules play no part. It waits first for the scene's
    // popup object, then for the popup to finish opening, and returns null if either wait fails;
    // callers must check for that before using the pointer.
    RatingGraphics* OpenOn(Type type) {
        RatingGraphics::LoadAndShow(type, [this] { ++closes; });
        RatingGraphics* popup = nullptr;
        runtime.RunUntil([&] { return (popup = Find<RatingGraphics>(Quintara::Constants::SceneNames::PopupRating)); },
                         5, PopupTesting::kFrame);
        return popup && RunUntilOpen(popup) ? popup : nullptr;
    }
    // Waits until the scene is unloaded, not just until closing starts, so the checks that follow
    // see the finished state.
    bool Closed() {
        return runtime.RunUntil(
            [] { return !Engine::SceneManager::IsSceneLoaded(Quintara::Constants::SceneNames::PopupRating); }, 90,
            PopupTesting::kFrame);
    }
    static bool Shows(const Engine::Ref<Engine::GameObject>& page) { return page && page->activeInHierarchy(); }

    std::shared_ptr<Quintara::Persistence::Testing::MemoryPlayerPrefs> prefs =
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    std::shared_ptr<RecordingAppAnalytics> analytics = std::make_shared<RecordingAppAnalytics>();
    std::shared_ptr<KVKit::Rating> rating;
    std::vector<std::string> opened;
    int closes = 0;
};

TEST_F(RatingPopupTest, YesOnTheFirstPageTurnsToTheReviewPageWhoseYesRatesOnce) {
    auto* popup = OpenOn(Type::LikeMe);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(Shows(popup->RatingPopupLikeMe));
    EXPECT_FALSE(Shows(popup->RatingPopupReviewMe));
    popup->LikeMeSureButton->onClick.Invoke();
    // If the scene were unloaded instead of turning the page, the Ref would become empty and the
    // wait would simply fail, where the bare pointer would dangle.
    Engine::Ref<RatingGraphics> ref(popup);
    // Both conditions are needed: right after the click the popup may still count as open with the
    // first page showing.
    ASSERT_TRUE(runtime.RunUntil([&] { return ref && ref->IsOpen() && Shows(ref->RatingPopupReviewMe); }, 90,
                                 PopupTesting::kFrame))
        << "the review page opens in the same scene";
    EXPECT_FALSE(Shows(popup->RatingPopupLikeMe));
    EXPECT_TRUE(RatingGraphics::PlayerLikedApp());
    EXPECT_EQ(closes, 0) << "turning the page is no close";
    EXPECT_TRUE(Unlocked());

    popup->ReviewMeSureButton->onClick.Invoke();
    popup->ReviewMeSureButton->onClick.Invoke();  // a second tap while closing changes nothing
    ASSERT_TRUE(Closed());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(RatingGraphics::PlayerDidReview());
    EXPECT_TRUE(rating->IsRatingDisabled());
    // One address and one answer show that the second tap did not reach RateButton again.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/q"});
    EXPECT_EQ(analytics->answers, std::vector<RatingValue>{RatingValue::Rate});
    EXPECT_TRUE(Unlocked());
}

TEST_F(RatingPopupTest, WithoutArgumentsTheFirstPageOfTheSceneOpens) {
    auto* popup = Open<RatingGraphics>(Quintara::Constants::AssetBundleNames::PopupRating,
                                       Quintara::Constants::SceneNames::PopupRating);
    ASSERT_TRUE(popup && RunUntilOpen(popup));
    EXPECT_TRUE(Shows(popup->RatingPopupLikeMe));
    EXPECT_FALSE(Shows(popup->RatingPopupReviewMe));
    // Being active is not enough, as the builder gives each page an alpha of 0. Only an animator
    // that was found and played brings it up.
    EXPECT_GT(popup->RatingPopupLikeMe->GetComponent<Engine::CanvasGroup>()->alpha, 0.99f) << "it is seen";
}

TEST_F(RatingPopupTest, LaterOnEitherPageAndTheBackKeyCloseWithTheCallbackAndStoreNothing) {
    enum class Way { LikeMeLater, ReviewMeLater, BackKey };
    // All three passes share one fixture, so the close count is reset each time while the stored
    // flags and recordings pile up.
    for (auto way : {Way::LikeMeLater, Way::ReviewMeLater, Way::BackKey}) {
        // A failure prints the number of the way: 0 for later on the first page, 1 for later on
        // the review page, 2 for the back key.
        SCOPED_TRACE(static_cast<int>(way));
        closes = 0;
        auto* popup = OpenOn(way == Way::ReviewMeLater ? Type::ReviewMe : Type::LikeMe);
        ASSERT_TRUE(popup);
        switch (way) {
            case Way::LikeMeLater:
                popup->LikeMeLaterButton->onClick.Invoke();
                break;
            case Way::ReviewMeLater:
                popup->ReviewMeLaterButton->onClick.Invoke();
                break;
            case Way::BackKey:
                PressBack();
                break;
        }
        ASSERT_TRUE(Closed());
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(Unlocked());
        EXPECT_EQ(BackKeyActions(), 0);
    }
    // Checked once after the loop: nothing in it clears the flags or the recordings, so a write by
    // any of the three ways would still show here.
    EXPECT_FALSE(RatingGraphics::PlayerLikedApp());
    EXPECT_FALSE(RatingGraphics::PlayerDidReview());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(analytics->answers.empty());
}

}  // namespace
