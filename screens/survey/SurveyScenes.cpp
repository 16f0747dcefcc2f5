#include "screens/survey/SurveyScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/popups/PopupKit.h"
#include "screens/survey/PopupSurveyGraphics.h"
#include "screens/survey/SurveyRewardsGraphics.h"
#include "screens/webview/WebViewWrapper.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Survey {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using Popups::PopupKit::Element;
using Popups::PopupKit::kFaceLift;
using Popups::PopupKit::kPopupButton;
using Popups::PopupKit::Label;
using Popups::PopupKit::Localized;
using Popups::PopupKit::SpriteButton;
using Popups::PopupKit::SpriteImage;

namespace {

constexpr float kWidth = 920;
constexpr float kSurveyHeight = 1180;
constexpr float kRewardHeight = 820;
// The web view panel sits above every screen and popup.
constexpr int kPanelSortingOrder = 900;

Engine::Button& LabelledButton(Engine::GameObject& panel, const std::string& name, Engine::Vector2 position,
                               Engine::Color colour, Engine::Color ink, const char* key) {
    auto& button = SpriteButton(panel, name, position, kPopupButton, colour);
    Localized(Label(*button.gameObject(), "Label", {0, kFaceLift}, {540, 90}, UiStyle::ButtonSize, ink, true), key);
    return button;
}

// The coin badge at the top of the survey popups.
void CoinBadge(Engine::GameObject& panel, float y) {
    auto& badge = Element(panel, "Badge", {0, y}, {230, 230});
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(badge, "Coin", {0, 0}, {150, 150});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
}

void BuildSurvey(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSurvey);
    auto* popup = root->AddComponent<PopupSurveyGraphics>();
    auto& panel = Popups::PopupKit::Card(*root, *popup, AssetBundleNames::PopupSurvey, SceneNames::PopupSurvey);
    panel.rectTransform.sizeDelta = {kWidth, kSurveyHeight};
    const float top = kSurveyHeight / 2;
    auto& close = ScreenParts::IconButton(panel, "CloseButton", {kWidth / 2 - 104, top - 96}, UiSpriteNames::IconCross,
                                          UiStyle::Secondary, UiStyle::Ink);
    popup->closeButton = &close;
    CoinBadge(panel, top - 250);
    Localized(Label(panel, "Title", {0, top - 450}, {780, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              SurveyScenes::TitleLocaleKey);
    auto& description =
        Label(panel, "Description", {0, top - 620}, {780, 200}, UiStyle::BodySize, UiStyle::InkSoft, false);
    description.wrap = true;
    popup->descriptionText = &Localized(description, SurveyScenes::DescriptionLocaleKey);
    popup->acceptButton = &LabelledButton(panel, "AcceptButton", {0, -top + 300}, UiStyle::Primary, UiStyle::OnColour,
                                          SurveyScenes::AcceptLocaleKey);
    auto& decline = LabelledButton(panel, "DeclineButton", {0, -top + 128}, UiStyle::Secondary, UiStyle::Ink,
                                   SurveyScenes::DeclineLocaleKey);
    Engine::Ref<PopupSurveyGraphics> owner(popup);
    decline.onClick.AddPermanentListener([owner] {
        if (auto* survey = owner.Get()) survey->ClosePopup();
    });
}

void BuildReward(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSurveyReward);
    auto* popup = root->AddComponent<SurveyRewardsGraphics>();
    auto& panel =
        Popups::PopupKit::Card(*root, *popup, AssetBundleNames::PopupSurveyReward, SceneNames::PopupSurveyReward);
    panel.rectTransform.sizeDelta = {kWidth, kRewardHeight};
    const float top = kRewardHeight / 2;
    CoinBadge(panel, top - 190);
    Localized(Label(panel, "Title", {0, top - 390}, {780, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              SurveyScenes::RewardTitleLocaleKey);
    auto& reward = Label(panel, "Reward", {0, top - 500}, {780, 100}, UiStyle::BodySize, UiStyle::InkSoft, false);
    Localized(reward, SurveyScenes::RewardLocaleKey);
    popup->rewardText = &reward;
    popup->closeButton = &LabelledButton(panel, "CloseButton", {0, -top + 140}, UiStyle::Primary, UiStyle::OnColour,
                                         SurveyScenes::RewardButtonLocaleKey);
}

}  // namespace

void SurveyScenes::BuildWebViewPanel(Engine::GameObject& root) {
    root.AddComponent<Engine::Canvas>()->sortingOrder = kPanelSortingOrder;
    auto* panel = root.AddComponent<WebView::HostedWebView::WebViewWrapper>();
    auto& page = Element(root, "Page", {0, 0}, {0, 0});
    ScreenParts::Stretch(page);
    auto* pageImage = page.AddComponent<Engine::Image>();
    pageImage->color = UiStyle::Board;
    pageImage->raycastTarget = true;  // the page takes the taps, not what lies under it
    constexpr float headerHeight = 176;
    auto& header = Element(root, "Header", {0, -headerHeight / 2}, {0, headerHeight});
    header.rectTransform.anchorMin = {0, 1};
    header.rectTransform.anchorMax = {1, 1};
    auto* headerImage = header.AddComponent<Engine::Image>();
    headerImage->color = UiStyle::Background;
    Localized(Label(header, "Title", {0, 0}, {640, 90}, UiStyle::HeadingSize, UiStyle::Ink, true),
              WebViewTitleLocaleKey);
    auto& close = ScreenParts::IconButton(header, "CloseButton", {0, 0}, UiSpriteNames::IconCross, UiStyle::Secondary,
                                          UiStyle::Ink);
    close.gameObject()->rectTransform.anchorMin = close.gameObject()->rectTransform.anchorMax = {1, 0.5f};
    close.gameObject()->rectTransform.anchoredPosition = {-32 - 76, 0};
    panel->closeButton = &close;
    panel->webViewHeader = &header;
}

void SurveyScenes::RegisterScenes() {
    if (!Engine::Prefabs::Has(PopupSurveyGraphics::WebViewTemplate))
        Engine::Prefabs::Register(PopupSurveyGraphics::WebViewTemplate, BuildWebViewPanel);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSurvey, SceneNames::PopupSurvey, &BuildSurvey);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSurveyReward, SceneNames::PopupSurveyReward,
                                        &BuildReward);
}

}  // namespace Quintara::Survey
