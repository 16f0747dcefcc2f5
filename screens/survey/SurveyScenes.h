#pragma once

namespace Engine {
class GameObject;
}

namespace Quintara::Survey {

// The survey popup ("popup-survey"/"PopupSurvey"), its reward popup
// ("popup-survey-reward"/"PopupSurveyReward") and the web-view panel template the survey page
// opens in.
class SurveyScenes {
public:
    static constexpr const char* TitleLocaleKey = "PopupSurveyTitleLocaleKey";
    static constexpr const char* DescriptionLocaleKey = "PopupSurveyDescriptionLocaleKey";
    static constexpr const char* AcceptLocaleKey = "PopupSurveyAcceptLocaleKey";
    static constexpr const char* DeclineLocaleKey = "PopupSurveyDeclineLocaleKey";
    static constexpr const char* RewardTitleLocaleKey = "PopupSurveyRewardTitleLocaleKey";
    static constexpr const char* RewardLocaleKey = "PopupSurveyRewardLocaleKey";
    static constexpr const char* RewardButtonLocaleKey = "PopupSurveyRewardButtonLocaleKey";
    static constexpr const char* WebViewTitleLocaleKey = "SurveyWebViewTitleLocaleKey";

    static void RegisterScenes();
    static void BuildWebViewPanel(Engine::GameObject& root);
};

}  // namespace Quintara::Survey
