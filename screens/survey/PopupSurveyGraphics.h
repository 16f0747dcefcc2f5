#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "screens/survey/SurveyInfo.h"

namespace OstrelLocalization::UI {
class TextLocalize;
}
namespace WebView::HostedWebView {
class WebViewWrapper;
}

namespace Quintara::Survey {

// The invitation to a survey: accepting opens the survey page in a web-view panel that outlives
// the popup, and the popup closes. The page reaching FinalUrl asks the survey host to confirm
// the answer (ISurveyCompletionCheck; without a registered one, FinalAddressCompletionCheck: the
// exact address is the answer); only a confirmed answer records the survey as done, opens the
// reward popup and tells the game (SurveyCompletedSignal true). A load error, the panel's close
// button or an unconfirmed answer end the survey without success; it stays on offer. The close action runs once: at a
// decline, after a failure, or when the reward popup closes.
class PopupSurveyGraphics : public Popups::PopupBaseGraphics {
public:
    // The page the survey host shows once a survey is sent, compared as exact text.
    static constexpr const char* DefaultFinalUrl = "https://surveys.quintara.example/thanks";
    static inline std::string FinalUrl = DefaultFinalUrl;
    static constexpr const char* WebViewTemplate = "SurveyWebViewPanel";

    // Scene-supplied.
    std::string webViewTemplate = WebViewTemplate;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> descriptionText;
    Engine::Ref<Engine::Button> acceptButton;
    Engine::Ref<Engine::Button> closeButton;

    void Confirm();
    void CloseWebView();
    void CloseWebViewWithSuccess();
    void CloseWebViewWithoutSuccess();
    void AwardReward();

    // The survey page's address for a user: the survey's Url with the user id as the query
    // parameter "userId", percent-escaped.
    static std::string SurveyAddress(const std::string& surveyUrl, const std::string& userId);

    bool AcceptedSurvey() const { return acceptedSurvey_; }
    const SurveyInfo& Info() const { return surveyInfo; }
    WebView::HostedWebView::WebViewWrapper* WebViewInstance() const { return webViewInstance.Get(); }

protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine InsertCoinsNextFrame();
    void OnPageStarted(const std::string& url);

    // The survey's road outlives the popup (it closes once the page opens): what the panel's
    // events need is kept here, shared with their listeners.
    struct Road {
        SurveyInfo survey;
        std::function<void()> onClose;
        std::chrono::steady_clock::time_point surveyStart;
        std::string userId;
        Engine::Ref<WebView::HostedWebView::WebViewWrapper> panel;
        bool ended = false;
        bool checking = false;
        std::vector<Engine::Subscription> listeners;
    };
    static void EndWithSuccess(const std::shared_ptr<Road>& road);
    static void EndWithoutSuccess(const std::shared_ptr<Road>& road);
    static void CheckCompletion(const std::shared_ptr<Road>& road);

    SurveyInfo surveyInfo;
    std::function<void()> onClose;
    bool acceptedSurvey_ = false;
    Engine::Ref<WebView::HostedWebView::WebViewWrapper> webViewInstance;
    std::shared_ptr<Road> road_;
    Engine::Subscription acceptClick_, closeClick_;
};

}  // namespace Quintara::Survey
