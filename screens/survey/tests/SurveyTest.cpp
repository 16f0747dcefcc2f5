#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/IAuthProvider.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "engine/core/SceneManager.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/app/KVApp.h"
#include "persistence/dao/CompletedSurveyDao.h"
#include "persistence/dao/GameTables.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/SQLDatabase.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/survey/ISurveyCompletionCheck.h"
#include "screens/survey/PopupSurveyGraphics.h"
#include "screens/survey/SurveyController.h"
#include "screens/survey/SurveyLandingStep.h"
#include "screens/survey/SurveyRewardsGraphics.h"
#include "screens/survey/SurveySceneArguments.h"
#include "screens/survey/SurveyScenes.h"
#include "screens/testsupport/ShopTestSupport.h"
#include "screens/webview/WebViewWrapper.h"

namespace {

using namespace Quintara::Survey;
using Quintara::ServiceLocator::GameServices;
using WebView::HostedWebView::IWebView;
using WebView::HostedWebView::WebViewWrapper;

// The platform's web view as the test plays it: it records the addresses it is asked to load,
// and reports a page start or a load error when the test says so.
class ScriptedWebView : public IWebView {
public:
    void Init(Callbacks given, Options) override { callbacks = std::move(given); }
    void SetMargins(int, int top, int, int) override { topMargin = top; }
    void SetVisibility(bool visible) override { shown = visible; }
    void LoadURL(const std::string& url) override { loads.push_back(url); }
    Callbacks callbacks;
    std::vector<std::string> loads;
    int topMargin = -1;
    bool shown = false;
};

// The survey host's answers, given when the test says.
class ScriptedCompletionCheck : public ISurveyCompletionCheck {
public:
    void ConfirmCompletion(const std::string& surveyId, const std::string& userId,
                           std::function<void(bool)> onAnswer) override {
        asked.push_back(surveyId + "/" + userId);
        pending = std::move(onAnswer);
    }
    void Answer(bool confirmed) {
        auto answer = std::move(pending);
        pending = nullptr;
        if (answer) answer(confirmed);
    }
    std::vector<std::string> asked;
    std::function<void(bool)> pending;
};

// The signed-in game user, as the authentication module reports it.
class SignedInUser : public KVKit::IKVAppComponent, public Quintara::Accounts::IAuthProvider {
public:
    explicit SignedInUser(std::string id) : userId(std::move(id)) {}
    void Initialize() override {}
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }
    int AddLoggedIntoGameAuth(std::function<void()>) override { return 0; }
    void RemoveLoggedIntoGameAuth(int) override {}
    int AddLoggedOffFromGameAuth(std::function<void()>) override { return 0; }
    void RemoveLoggedOffFromGameAuth(int) override {}
    void LogoutGameUser() override {}
    void LogoutCrossUser() override {}
    KVKit::Promise<void> LoginWithInstallation() override { return KVKit::Promise<void>::Resolved(); }
    bool IsAnonymous() override { return true; }
    KVKit::Promise<void> LoginWithFacebook(const std::string&, const std::string&) override {
        return KVKit::Promise<void>::Resolved();
    }
    KVKit::Promise<void> LoginWithApple(const std::string&, const std::string&) override {
        return KVKit::Promise<void>::Resolved();
    }
    std::string GetGameUserId() override { return userId; }
    std::optional<std::string> GetServerUserId() override { return std::nullopt; }
    void GetGameIdToken(Quintara::Accounts::IKVAuthResult, Quintara::Accounts::Providers) override {}
    void GetCrossAppIdToken(Quintara::Accounts::IKVAuthResult, Quintara::Accounts::Providers) override {}
    std::string userId;
};

// Two surveys on offer between 10 and 20 and from 30 classic stars, over the game database, the
// real popups on the scene loader, a scripted web view and the survey host's scripted answers.
class SurveyTest : public ShopTesting::ShopTest {
protected:
    void SetUp() override {
        ShopTesting::ShopTest::SetUp();
        database = std::make_shared<Quintara::Persistence::SQLDatabase>(
            "GamePersistence", temp.Path() / "GamePersistence.db", Quintara::Persistence::GameTables::All());
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator([db = database] { return db; });
        GameServices::RegisterService<Quintara::Persistence::IDatabase>(database);
        GameServices::RegisterService<Quintara::Campaign::IClassicCampaignProgression>(classic);
        GameServices::RegisterService<ISurveyController>(controller);
        GameServices::RegisterService<ISurveyCompletionCheck>(check);
        KVKit::KVApp::Auth = user;
        classic->stars = 12;
        remote->values["SurveyRemoteConfig"] = R"({"SurveyList": [
            {"Id": "taste", "Url": "https://surveys.quintara.example/taste", "StarsRangeFrom": 10,
             "StarsRangeTo": 20, "Coins": 40},
            {"Id": "later", "Url": "https://surveys.quintara.example/later", "StarsRangeFrom": 30,
             "StarsRangeTo": 99, "Coins": 80}]})";
        SurveyScenes::RegisterScenes();
        WebViewWrapper::SetFactory([this] {
            web = std::make_shared<ScriptedWebView>();
            return web;
        });
        closed = dispatcher->AddScopedListener<SurveyCompletedSignal>(
            [this](const SurveyCompletedSignal* signal) { signals.push_back(signal->Successful); });
    }
    void TearDown() override {
        KVKit::KVApp::Auth.reset();
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator(nullptr);
        ShopTesting::ShopTest::TearDown();
        database->Dispose();
    }
    // The first survey's invitation, accepted: its page open in the panel.
    PopupSurveyGraphics* Accept() {
        controller->OpenSurveyPopup(*controller->GetFirstAvailableSurvey(), [this] { ++closeActions; });
        auto* popup = WaitForOpen<PopupSurveyGraphics>();
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        Frames(2);
        popup->acceptButton->onClick.Invoke();
        Frames(2);
        return popup;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& record : analytics->Records())
            if (record.name.rfind("survey_", 0) == 0) names.push_back(record.name);
        return names;
    }

public:
    std::shared_ptr<Quintara::Persistence::SQLDatabase> database;
    std::shared_ptr<Quintara::Campaign::Testing::ClassicCampaignStub> classic =
        std::make_shared<Quintara::Campaign::Testing::ClassicCampaignStub>();
    std::shared_ptr<SurveyController> controller = std::make_shared<SurveyController>();
    std::shared_ptr<ScriptedCompletionCheck> check = std::make_shared<ScriptedCompletionCheck>();
    std::shared_ptr<SignedInUser> user = std::make_shared<SignedInUser>("user 7/ä&x=1");
    std::shared_ptr<ScriptedWebView> web;
    int closeActions = 0;
    std::vector<bool> signals;
    Engine::Subscription closed;
};

// A survey is on offer from its first star to its last, both included, until it is done.
TEST_F(SurveyTest, ASurveyIsOfferedWithinItsStarRangeUntilItIsDone) {
    struct Case {
        int stars;
        std::vector<std::string> offered;
    };
    for (const Case& c : {Case{9, {}}, Case{10, {"taste"}}, Case{20, {"taste"}}, Case{21, {}}, Case{30, {"later"}}}) {
        classic->stars = c.stars;
        std::vector<std::string> ids;
        for (const auto& survey : controller->GetAvailableSurveys()) ids.push_back(survey.Id);
        EXPECT_EQ(ids, c.offered) << c.stars << " stars";
    }
    classic->stars = 15;
    controller->MarkSurveyAsDone(*controller->GetFirstAvailableSurvey());
    EXPECT_FALSE(controller->GetFirstAvailableSurvey());
    EXPECT_TRUE(Quintara::Persistence::CompletedSurveyDao::GetSurveyCompletionPersistence("taste"));
}

// The landing step offers a survey once in a run and finishes when its road ends; with nothing on
// offer (an empty list) it finishes at once.
TEST_F(SurveyTest, TheLandingStepOffersOneSurveyOncePerRun) {
    int finished = 0;
    SurveyLandingStep first;
    first.StartStep([&] { ++finished; });
    auto* popup = WaitForOpen<PopupSurveyGraphics>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Info().Id, "taste");
    EXPECT_EQ(finished, 0);
    popup->ClosePopup();
    ASSERT_TRUE(Gone("PopupSurvey"));
    EXPECT_EQ(finished, 1);
    SurveyLandingStep second;
    second.StartStep([&] { ++finished; });
    EXPECT_EQ(finished, 2);

    SurveyLandingStep::ResetForTesting();
    remote->values["SurveyRemoteConfig"] = R"({"SurveyList": []})";
    SurveyLandingStep empty;
    empty.StartStep([&] { ++finished; });
    EXPECT_EQ(finished, 3);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupSurvey"));
}

// The list as the built-in defaults would carry it, numbers quoted, reads as the plain one.
TEST(SurveyRemoteConfigTest, QuotedNumbersReadAsPlainOnes) {
    using Reader = KVKit::RemoteConfigRecordReader<SurveyRemoteConfig>;
    const auto record = Reader::Read(R"({"SurveyList":[
        {"Id":"a","Url":"u","StarsRangeFrom":"3","StarsRangeTo":"9","Coins":"40"},
        {"Id":"b","Url":"v","StarsRangeFrom":3,"StarsRangeTo":9,"Coins":40}]})");
    ASSERT_TRUE(record);
    ASSERT_EQ(record->SurveyList.size(), 2u);
    for (const auto& survey : record->SurveyList) {
        EXPECT_EQ(survey.StarsRangeFrom, 3) << survey.Id;
        EXPECT_EQ(survey.StarsRangeTo, 9) << survey.Id;
        EXPECT_EQ(survey.Coins, 40) << survey.Id;
    }
    EXPECT_TRUE(Reader::Read("{}")->SurveyList.empty());
}

// The user id goes on the address escaped, as one more parameter when the address has a query.
TEST(SurveyAddressTest, TheUserIdIsEscapedIntoTheQuery) {
    EXPECT_EQ(PopupSurveyGraphics::SurveyAddress("https://s.example/a", "Ab-9_.~"),
              "https://s.example/a?userId=Ab-9_.~");
    EXPECT_EQ(PopupSurveyGraphics::SurveyAddress("https://s.example/a", "u 1&x=2#/ä"),
              "https://s.example/a?userId=u%201%26x%3D2%23%2F%C3%A4");
    EXPECT_EQ(PopupSurveyGraphics::SurveyAddress("https://s.example/a?lang=de", "u"),
              "https://s.example/a?lang=de&userId=u");
}

// Declining runs the close action once and records, pays and sends nothing.
TEST_F(SurveyTest, DecliningRunsTheCloseActionOnceAndRecordsNothing) {
    controller->OpenSurveyPopup(*controller->GetFirstAvailableSurvey(), [this] { ++closeActions; });
    auto* popup = WaitForOpen<PopupSurveyGraphics>();
    ASSERT_TRUE(popup);
    Frames(2);
    EXPECT_EQ(popup->descriptionText->SubstitutionValues(), std::vector<std::string>{"40"});
    popup->closeButton->onClick.Invoke();
    ASSERT_TRUE(Gone("PopupSurvey"));
    EXPECT_EQ(closeActions, 1);
    EXPECT_TRUE(controller->GetFirstAvailableSurvey());
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(signals.empty());
}

// Accepting opens the page with the escaped user id and closes the invitation. A page that only
// looks like the final one is not a completion; the final page asks the survey host, and its
// confirmation records the survey, tells the game, thanks the player and pays when the thanks
// close, after which the close action runs.
TEST_F(SurveyTest, AHostConfirmedCompletionRecordsTheSurveyAndPaysWhenTheThanksClose) {
    ASSERT_TRUE(Accept());
    ASSERT_TRUE(Gone("PopupSurvey"));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->loads,
              std::vector<std::string>{"https://surveys.quintara.example/taste?userId=user%207%2F%C3%A4%26x%3D1"});
    EXPECT_TRUE(web->shown);
    EXPECT_GT(web->topMargin, 0) << "the page starts below the header";
    EXPECT_EQ(Events(), std::vector<std::string>{"survey_started"});

    for (const std::string& lookalike :
         {PopupSurveyGraphics::FinalUrl + "/", std::string("http://surveys.quintara.example/thanks")})
        web->callbacks.onStarted(lookalike);
    EXPECT_TRUE(check->asked.empty());
    web->callbacks.onStarted(PopupSurveyGraphics::FinalUrl);
    ASSERT_EQ(check->asked, std::vector<std::string>{"taste/user 7/ä&x=1"});
    EXPECT_TRUE(signals.empty()) << "nothing before the host's word";
    check->Answer(true);
    EXPECT_FALSE(Engine::FindObjectOfType<WebViewWrapper>()) << "the panel is gone";
    EXPECT_EQ(signals, std::vector<bool>{true});
    EXPECT_TRUE(Quintara::Persistence::CompletedSurveyDao::GetSurveyCompletionPersistence("taste"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"survey_started", "survey_answered"}));

    auto* thanks = WaitForOpen<SurveyRewardsGraphics>();
    ASSERT_TRUE(thanks);
    Frames(2);
    EXPECT_EQ(thanks->Amount(), 40);
    EXPECT_EQ(credit->Balance, 300) << "paid when the thanks close";
    EXPECT_EQ(closeActions, 0);
    thanks->closeButton->onClick.Invoke();
    ASSERT_TRUE(Gone("PopupSurveyReward"));
    EXPECT_EQ(credit->Balance, 340);
    EXPECT_EQ(coins->flights, std::vector<int>{40});
    EXPECT_EQ(closeActions, 1);
}

// Every other end of the page is no success: the game is told, the close action runs once, and
// the survey stays on offer with nothing paid.
TEST_F(SurveyTest, EveryOtherEndOfThePageLeavesTheSurveyOnOfferAndPaysNothing) {
    struct Way {
        const char* name;
        std::function<void(SurveyTest&)> end;
    };
    const Way ways[] = {
        {"the host says no",
         [](SurveyTest& t) {
             t.web->callbacks.onStarted(PopupSurveyGraphics::FinalUrl);
             t.check->Answer(false);
         }},
        {"a load error", [](SurveyTest& t) { t.web->callbacks.onError("https://surveys.quintara.example/taste"); }},
        {"the close button",
         [](SurveyTest&) { Engine::FindObjectOfType<WebViewWrapper>()->closeButton->onClick.Invoke(); }},
    };
    for (const auto& way : ways) {
        closeActions = 0;
        signals.clear();
        GameServices::RegisterService<ISurveyCompletionCheck>(check);
        ASSERT_TRUE(Accept()) << way.name;
        ASSERT_TRUE(Gone("PopupSurvey"));
        way.end(*this);
        Frames(2);
        EXPECT_EQ(signals, std::vector<bool>{false}) << way.name;
        EXPECT_EQ(closeActions, 1) << way.name;
        EXPECT_FALSE(Engine::FindObjectOfType<WebViewWrapper>()) << way.name;
        EXPECT_TRUE(controller->GetFirstAvailableSurvey()) << way.name;
        EXPECT_EQ(credit->Balance, 300) << way.name;
        EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupSurveyReward")) << way.name;
    }
}

// Without a survey host registered, the default check applies the completion address's rule: a
// lookalike page is no completion, the exact final page records the survey, tells the game and
// pays when the thanks close.
TEST_F(SurveyTest, WithoutASurveyHostTheExactFinalAddressCompletesTheSurvey) {
    GameServices::RegisterService<ISurveyCompletionCheck>(nullptr);
    ASSERT_TRUE(Accept());
    ASSERT_TRUE(Gone("PopupSurvey"));
    ASSERT_TRUE(web);
    web->callbacks.onStarted(PopupSurveyGraphics::FinalUrl + "/");
    EXPECT_TRUE(signals.empty()) << "a trailing slash is another page";
    EXPECT_TRUE(controller->GetFirstAvailableSurvey());
    web->callbacks.onStarted(PopupSurveyGraphics::FinalUrl);
    EXPECT_EQ(signals, std::vector<bool>{true});
    EXPECT_FALSE(Engine::FindObjectOfType<WebViewWrapper>());
    EXPECT_TRUE(Quintara::Persistence::CompletedSurveyDao::GetSurveyCompletionPersistence("taste"));
    EXPECT_FALSE(controller->GetFirstAvailableSurvey());
    EXPECT_EQ(Events(), (std::vector<std::string>{"survey_started", "survey_answered"}));
    auto* thanks = WaitForOpen<SurveyRewardsGraphics>();
    ASSERT_TRUE(thanks);
    Frames(2);
    thanks->closeButton->onClick.Invoke();
    ASSERT_TRUE(Gone("PopupSurveyReward"));
    EXPECT_EQ(credit->Balance, 340);
    EXPECT_EQ(closeActions, 1);
}

// The desktop has no web view: the page reports that it cannot load, which ends the survey
// without success.
TEST_F(SurveyTest, TheDesktopWebViewCannotLoadAndTheSurveyEndsWithoutSuccess) {
    WebViewWrapper::SetFactory(nullptr);
    ASSERT_TRUE(Accept());
    Frames(3);
    EXPECT_EQ(signals, std::vector<bool>{false});
    EXPECT_EQ(closeActions, 1);
    EXPECT_FALSE(Engine::FindObjectOfType<WebViewWrapper>());
}

}  // namespace
