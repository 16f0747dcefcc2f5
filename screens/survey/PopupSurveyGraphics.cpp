/*
 * Runs one survey from invitation to result. OnAwake takes the survey and the close action from
 * the scene arguments, and Confirm copies them into a shared Road, opens the web panel and closes
 * the popup. From then on the panel's events act on the Road alone, so they work after the popup
 * is gone. CheckCompletion leads to one of two endings, and the Road's ended flag lets only the
 * first ending take effect.
 */
#include "screens/survey/PopupSurveyGraphics.h"

#include <cstdio>
#include <utility>

#include "accounts/IAuthProvider.h"
#include "analytics/KVAnalytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "framework/app/KVApp.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/survey/FinalAddressCompletionCheck.h"
#include "screens/survey/ISurveyCompletionCheck.h"
#include "screens/survey/ISurveyController.h"
#include "screens/survey/SurveySceneArguments.h"
#include "screens/webview/WebViewWrapper.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Survey {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;
using WebView::HostedWebView::WebViewWrapper;

namespace {

std::string GameUserId() {
    // Without an auth provider the id is empty: the address then ends in a bare "userId=" and the
    // completion check also receives an empty id.
    auto auth = KVKit::KVApp::ModuleAs<Accounts::IAuthProvider>(KVKit::KVApp::Auth);
    return auth ? auth->GetGameUserId() : std::string();
}

void Dispatch(bool successful) {
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(SurveyCompletedSignal(successful));
}

void DestroyPanel(Engine::Ref<WebViewWrapper>& panel) {
    // The whole game object is destroyed, not just the wrapper component. A panel that is already
    // gone is skipped, so calling this twice does no harm.
    if (auto* shown = panel.Get()) Engine::Destroy(shown->gameObject());
    panel.Reset();
}

}  // namespace

std::string PopupSurveyGraphics::SurveyAddress(const std::string& surveyUrl, const std::string& userId) {
    std::string escaped;
    // Bytes are read as unsigned so that those above 127 format as two hex digits. The id "a b"
    // becomes "a%20b", and a two-byte UTF-8 letter becomes two escapes.
    for (const unsigned char c : userId) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            escaped += static_cast<char>(c);
        } else {
            // Exactly enough for the percent sign, two hex digits and the terminating null.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            escaped += code;
        }
    }
    // An address that already has a query gets the user id as one more parameter.
    const char joint = surveyUrl.find('?') == std::string::npos ? '?' : '&';
    return surveyUrl + joint + "userId=" + escaped;
}

void PopupSurveyGraphics::OnAwake() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        if (auto args = loader->GetSceneArguments<SurveySceneArgument>(AssetBundleNames::PopupSurvey,
                                                                       SceneNames::PopupSurvey)) {
            surveyInfo = args->SurveyInfo;
            onClose = args->OnClose;
        }
    // The callbacks hold a Ref instead of a bare this, and test it before use because the popup
    // may already be destroyed.
    Engine::Ref<PopupSurveyGraphics> self(this);
    // A decline: the popup closes before the player accepted.
    auto declined = onClose;
    OnPopupClosed.push_back([self, declined] {
        auto* popup = self.Get();
        // Once accepted, the close action belongs to the Road; running it here too would run it
        // twice.
        if (popup && popup->acceptedSurvey_) return;
        if (declined) declined();
    });
    if (auto* accept = acceptButton.Get())
        acceptClick_ = accept->onClick.Subscribe([self] {
            if (auto* popup = self.Get()) popup->Confirm();
        });
    if (auto* close = closeButton.Get())
        closeClick_ = close->onClick.Subscribe([self] {
            if (auto* popup = self.Get()) popup->ClosePopup();
        });
}

void PopupSurveyGraphics::Start() { StartRoutine(InsertCoinsNextFrame()); }

Engine::Routine PopupSurveyGraphics::InsertCoinsNextFrame() {
    co_await Engine::NextFrame();
    if (auto* description = descriptionText.Get()) {
        description->ClearValues();
        description->InsertValue(std::to_string(surveyInfo.Coins));
    }
}

// The accepted flag is set first, so a second click returns at once and every later ClosePopup is
// no longer taken for a decline.
void PopupSurveyGraphics::Confirm() {
    if (acceptedSurvey_) return;
    acceptedSurvey_ = true;
    auto road = std::make_shared<Road>();
    road->survey = surveyInfo;
    road->onClose = onClose;
    road->userId = GameUserId();
    road_ = road;
    // A root object of its own, so that the page stays when the popup's scene unloads.
    auto* panel = Engine::Instantiate<WebViewWrapper>(webViewTemplate);
    if (!panel) {
        Engine::Debug::LogError("[PopupSurveyGraphics] The survey page's panel could not be made");
        // The accepted flag silences the decline handler here, so EndWithoutSuccess is what runs
        // the close action.
        ClosePopup();
        EndWithoutSuccess(road);
        return;
    }
    road->panel = panel;
    webViewInstance = panel;
    // The event listeners hold the Road weakly, which leaves a single strong reference among the
    // listeners, the one added last. Clearing the list therefore drops the Road's hold on itself.
    std::weak_ptr<Road> weak = road;
    road->listeners.push_back(panel->OnUrlStarted.SubscribeScoped([weak](std::string url) {
        if (auto current = weak.lock(); current && url == FinalUrl) CheckCompletion(current);
    }));
    road->listeners.push_back(panel->OnUrlError.SubscribeScoped([weak](std::string) {
        if (auto current = weak.lock()) EndWithoutSuccess(current);
    }));
    road->listeners.push_back(panel->OnWebViewClosed.SubscribeScoped([weak] {
        if (auto current = weak.lock()) {
            // Forgetting the panel first keeps DestroyPanel from destroying it a second time.
            current->panel.Reset();  // the panel destroys itself
            EndWithoutSuccess(current);
        }
    }));
    // The road keeps itself alive through its panel's listeners until it ends.
    road->listeners.push_back(Engine::Subscription([road] {}));
    panel->LoadUrl(SurveyAddress(surveyInfo.Url, road->userId));
    ClosePopup();
    Analytics::KVAnalytics::Instance().SendEvent("survey_started",
                                                 {KVKit::AnalyticsParameter("survey_id", surveyInfo.Id)});
    // Start of the time_to_answer measurement reported by EndWithSuccess.
    road->surveyStart = std::chrono::steady_clock::now();
}

void PopupSurveyGraphics::CheckCompletion(const std::shared_ptr<Road>& road) {
    // The completion address may start loading again while the host is still answering; the
    // checking flag keeps that from asking twice.
    if (road->ended || road->checking) return;
    road->checking = true;
    // A registered survey host has the word; without one the completion address is the answer.
    std::shared_ptr<ISurveyCompletionCheck> check = GameServices::GetService<ISurveyCompletionCheck>();
    if (!check) check = std::make_shared<FinalAddressCompletionCheck>();
    // The callback holds the Road strongly, so it survives until a late answer. If the panel was
    // closed meanwhile, ended is already set and the answer changes nothing.
    // FinalAddressCompletionCheck answers inside this very call.
    check->ConfirmCompletion(road->survey.Id, road->userId, [road](bool confirmed) {
        road->checking = false;
        if (confirmed)
            EndWithSuccess(road);
        else
            EndWithoutSuccess(road);
    });
}

void PopupSurveyGraphics::EndWithSuccess(const std::shared_ptr<Road>& road) {
    if (road->ended) return;
    // Set before the panel is destroyed, so that any event raised during the teardown finds the
    // Road already ended.
    road->ended = true;
    DestroyPanel(road->panel);
    auto args = std::make_shared<SurveyRewardsSceneArgument>();
    args->Coins = road->survey.Coins;
    // The close action is handed on to the reward popup and not called here, which keeps it to a
    // single run.
    args->OnClose = road->onClose;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupSurveyReward, SceneNames::PopupSurveyReward,
                          Engine::LoadSceneMode::Additive, args);
    if (auto controller = GameServices::GetService<ISurveyController>()) controller->MarkSurveyAsDone(road->survey);
    Dispatch(true);
    // Seconds on the steady clock, unaffected by changes to the system time; the wait for the
    // host's confirmation is included.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - road->surveyStart).count();
    Analytics::KVAnalytics::Instance().SendEvent("survey_answered",
                                                 {KVKit::AnalyticsParameter("survey_id", road->survey.Id),
                                                  KVKit::AnalyticsParameter("time_to_answer", seconds)});
    road->listeners.clear();
}

void PopupSurveyGraphics::EndWithoutSuccess(const std::shared_ptr<Road>& road) {
    if (road->ended) return;
    road->ended = true;
    DestroyPanel(road->panel);
    Dispatch(false);
    // The close action runs last, when the panel and listeners are gone, so whatever it opens next
    // meets a finished Road.
    auto onClose = road->onClose;
    road->listeners.clear();
    if (onClose) onClose();
}

void PopupSurveyGraphics::CloseWebView() {
    if (road_) DestroyPanel(road_->panel);
}

// Ends the survey as answered without asking the completion check. Does nothing before Confirm has
// made a Road or after the Road has ended.
void PopupSurveyGraphics::CloseWebViewWithSuccess() {
    if (road_) EndWithSuccess(road_);
}

void PopupSurveyGraphics::CloseWebViewWithoutSuccess() {
    if (road_) EndWithoutSuccess(road_);
}

// Opens the reward popup from the popup's own fields; unlike EndWithSuccess it records no
// completion and sends neither signal nor analytics.
void PopupSurveyGraphics::AwardReward() {
    auto args = std::make_shared<SurveyRewardsSceneArgument>();
    args->Coins = surveyInfo.Coins;
    args->OnClose = onClose;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupSurveyReward, SceneNames::PopupSurveyReward,
                          Engine::LoadSceneMode::Additive, args);
}

void PopupSurveyGraphics::OnDestroy() {
    // Only the button subscriptions are dropped. The Road's listeners stay, because an accepted
    // survey goes on after the popup is destroyed.
    acceptClick_ = {};
    closeClick_ = {};
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Survey
