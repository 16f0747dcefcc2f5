/*
 * Builds the survey popup, its reward popup and the web view panel from code, and registers the
 * builders under the names they are opened by. Each popup builder creates a root object, adds the
 * graphics component, has BuildCard make the panel, and then fills that panel from top to bottom.
 * The controls a component works with are stored in its public fields, so a control left out here
 * stays unset there. RegisterScenes only hands the builders over and has to run before one of
 * these scenes or the panel template is asked for.
 */
#include "screens/survey/SurveyScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/PopupScenes.h"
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
using namespace UI;

namespace {

// Card heights. The builders measure their rows from half of these values, so a new height moves
// the upper rows with the top edge and the buttons with the bottom edge, and changes the gap
// between them.
constexpr float kSurveyHeight = 1180;
constexpr float kRewardHeight = 820;
// The web view panel sits above every screen and popup.
constexpr int kPanelSortingOrder = 900;

// The answers' labels keep a wider rim than the kit's.
constexpr Engine::Vector2 kAnswerLabelInset{60, 70};

// The coin badge at the top of the survey popups.
void CoinBadge(Engine::GameObject& panel, float y) {
    // The coin is a child of the badge, so {0, 0} centres it there and it follows y. At 150 inside
    // 230 it leaves 40 on each side.
    auto& badge = Element(panel, "Badge", {0, y}, {230, 230});
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(badge, "Coin", {0, 0}, {150, 150});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
}

void BuildSurvey(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSurvey);
    auto* popup = root->AddComponent<PopupSurveyGraphics>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupSurvey, SceneNames::PopupSurvey,
                                                 kSurveyHeight);
    // Offsets count from the middle of the card with y upwards, so top is 590 here. The badge
    // lands at 340, the title at 140, the description at -30, and the two buttons at -290 and
    // -462.
    const float top = kSurveyHeight / 2;
    popup->closeButton = &CloseButton(panel, {104, 96});
    CoinBadge(panel, top - 250);
    LocalizedLabel(panel, "Title", SurveyScenes::TitleLocaleKey, {0, top - 450}, {780, 90}, UiStyle::TitleSize,
                   UiStyle::Ink, Face::Bold);
    auto& description = Label(panel, "Description", {0, top - 620}, {780, 200}, UiStyle::BodySize, UiStyle::InkSoft);
    description.wrap = true;
    // The popup keeps the localized component, not the bare label, because the coin amount is
    // supplied to it as a substitution value.
    popup->descriptionText = &Localized(description, SurveyScenes::DescriptionLocaleKey);
    popup->acceptButton =
        &TextButton(panel, "AcceptButton", {0, -top + 300}, UiStyle::PopupButton, UiStyle::Primary,
                    SurveyScenes::AcceptLocaleKey, UiStyle::ButtonSize, UiStyle::OnColour, kAnswerLabelInset);
    auto& decline = TextButton(panel, "DeclineButton", {0, -top + 128}, UiStyle::PopupButton, UiStyle::Secondary,
                               SurveyScenes::DeclineLocaleKey, UiStyle::ButtonSize, UiStyle::Ink, kAnswerLabelInset);
    // The popup has no field for the decline button, so its click is wired here. The listener
    // holds a Ref and does nothing once the popup is gone.
    Engine::Ref<PopupSurveyGraphics> owner(popup);
    decline.onClick.AddPermanentListener([owner] {
        if (auto* survey = owner.Get()) survey->ClosePopup();
    });
}

void BuildReward(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSurveyReward);
    auto* popup = root->AddComponent<SurveyRewardsGraphics>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupSurveyReward,
                                                 SceneNames::PopupSurveyReward, kRewardHeight);
    // Half of 820 is 410, which puts the badge at 220, the title at 20, the amount at -90 and the
    // button at -270.
    const float top = kRewardHeight / 2;
    CoinBadge(panel, top - 190);
    LocalizedLabel(panel, "Title", SurveyScenes::RewardTitleLocaleKey, {0, top - 390}, {780, 90}, UiStyle::TitleSize,
                   UiStyle::Ink, Face::Bold);
    auto& reward = Label(panel, "Reward", {0, top - 500}, {780, 100}, UiStyle::BodySize, UiStyle::InkSoft);
    Localized(reward, SurveyScenes::RewardLocaleKey);
    // Here the popup gets the label itself, since SurveyRewardsGraphics replaces {0} directly in
    // its text.
    popup->rewardText = &reward;
    popup->closeButton =
        &TextButton(panel, "CloseButton", {0, -top + 140}, UiStyle::PopupButton, UiStyle::Primary,
                    SurveyScenes::RewardButtonLocaleKey, UiStyle::ButtonSize, UiStyle::OnColour, kAnswerLabelInset);
}

}  // namespace

void SurveyScenes::BuildWebViewPanel(Engine::GameObject& root) {
    root.AddComponent<Engine::Canvas>()->sortingOrder = kPanelSortingOrder;
    auto* panel = root.AddComponent<WebView::HostedWebView::WebViewWrapper>();
    // The page takes the taps, not what lies under it.
    Fill(Stretched(root, "Page"), UiStyle::Board, true);
    auto& header = TopBand(root, "Header", UiStyle::TopBarHeight);
    Fill(header, UiStyle::Background, true);
    LocalizedLabel(header, "Title", WebViewTitleLocaleKey, {0, 0}, {640, 90}, UiStyle::HeadingSize, UiStyle::Ink,
                   Face::Bold);
    // The anchor {1, 0.5} is the middle of the header's right edge. Moving left by the margin plus
    // half a button keeps the whole button inside, with the margin free beside it.
    panel->closeButton = &IconButton(header, "CloseButton", {-(UiStyle::ScreenMargin + UiStyle::IconButtonSize / 2), 0},
                                     UiSpriteNames::IconCross, UiStyle::Secondary, UiStyle::Ink, {.anchor = {1, 0.5f}});
    // The wrapper needs the header as well, because the page has to start below it.
    panel->webViewHeader = &header;
}

void SurveyScenes::RegisterScenes() {
    // A template already registered under this name is kept, so RegisterScenes can be called
    // again, as the survey tests do before each test.
    if (!Engine::Prefabs::Has(PopupSurveyGraphics::WebViewTemplate))
        Engine::Prefabs::Register(PopupSurveyGraphics::WebViewTemplate, BuildWebViewPanel);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSurvey, SceneNames::PopupSurvey, &BuildSurvey);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSurveyReward, SceneNames::PopupSurveyReward,
                                        &BuildReward);
}

}  // namespace Quintara::Survey
