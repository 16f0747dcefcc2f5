#include "screens/surprise/SurpriseLevelScenes.h"

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/paged/UISurpriseLevelTutorialPopup.h"
#include "screens/popups/PopupKit.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "screens/surprise/UISurpriseLevelEndSeasonPopup.h"
#include "screens/surprise/UISurpriseLevelPopup.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara::Surprise {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using Popups::PopupKit::Element;
using Popups::PopupKit::kFaceLift;
using Popups::PopupKit::kPopupButton;
using Popups::PopupKit::kPopupWidth;
using Popups::PopupKit::Label;
using Popups::PopupKit::Localized;
using Popups::PopupKit::SpriteButton;
using Popups::PopupKit::SpriteImage;

namespace {

using ScreenParts::HideLoadingWhenReady;
using ScreenParts::Plain;
using ScreenParts::Stretch;

constexpr float kCardWidth = 920;
constexpr float kCardHeight = 1240;

// The event's picture: a small board whose painted cells draw a question mark.
void MysteryBoard(Engine::GameObject& parent, Engine::Vector2 position) {
    static const std::vector<std::string> rows = {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."};
    constexpr float cell = 32, gap = 4;
    const float width = 5 * cell + 4 * gap, height = 7 * cell + 6 * gap;
    auto& backing = Element(parent, "Picture", position, {width + 96, height + 96});
    SpriteImage(backing, UiSpriteNames::Chip, UiStyle::Background);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Engine::Vector2 at{-width / 2 + cell / 2 + c * (cell + gap),
                                     height / 2 - cell / 2 - r * (cell + gap)};
            auto& square = Element(backing, "Cell" + std::to_string(r) + "_" + std::to_string(c), at, {cell, cell});
            Plain(square, rows[r][c] == '#' ? UiStyle::PaintedCell : UiStyle::GridLine);
        }
}

// A score box: its caption, its icon and its number, which the screen writes.
Engine::Text& ScoreBox(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                       const std::string& captionKey, std::string_view icon) {
    auto& box = Element(parent, name, position, {380, 180});
    SpriteImage(box, UiSpriteNames::Chip, UiStyle::Background);
    Localized(Label(box, "Caption", {0, 44}, {340, 52}, UiStyle::CaptionSize, UiStyle::InkSoft, false), captionKey);
    SpriteImage(Element(box, "Icon", {-70, -30}, {72, 72}), icon, Engine::Color::white());
    return Label(box, "Value", {40, -28}, {200, 80}, UiStyle::TitleSize, UiStyle::Ink, true);
}

// The play button: the play glyph and its label, and the ad's glyph where an ad gates it.
Engine::Button& PlayButton(Engine::GameObject& card, const std::string& name, Engine::Color color, float y,
                           Engine::Image** adIcon) {
    auto& button = SpriteButton(card, name, {0, y}, kPopupButton, color);
    auto& face = *button.gameObject();
    const Engine::Color ink = color == UiStyle::Disabled ? UiStyle::DisabledInk : UiStyle::OnColour;
    Localized(Label(face, "Label", {20, kFaceLift}, {380, 80}, UiStyle::ButtonSize, ink, true),
              "SurpriseLevelPlayButtonLocaleKey");
    auto& glyph = Element(face, "Glyph", {-200, kFaceLift}, {80, 80});
    SpriteImage(glyph, UiSpriteNames::IconPlay, ink);
    if (adIcon) {
        auto& ad = Element(face, "AdIcon", {210, kFaceLift}, {72, 72});
        *adIcon = &SpriteImage(ad, UiSpriteNames::IconVideo, ink);
    }
    return button;
}

}  // namespace

void SurpriseLevelScenes::BuildScreen(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(SceneNames::MapSurpriseLevel);
    root->AddComponent<Engine::Canvas>();
    auto& background = Element(*root, "Background", {0, 0}, {0, 0});
    Stretch(background);
    Plain(background, UiStyle::Background);

    auto* screen = root->AddComponent<UISurpriseLevelPopup>();
    screen->FirstSeasonDescLocaleKey = "SurpriseLevelFirstSeasonDescLocaleKey";
    screen->DefaultDescLocaleKey = "SurpriseLevelDescLocaleKey";

    // The bar: the event's name and its how-to.
    auto& bar = Element(*root, "TopBar", {0, -TopBarHeight / 2}, {0, TopBarHeight});
    bar.rectTransform.anchorMin = {0, 1};
    bar.rectTransform.anchorMax = {1, 1};
    Plain(bar, UiStyle::Board);
    Localized(Label(bar, "Title", {0, 0}, {640, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              "SurpriseLevelTitleLocaleKey");
    auto& help = SpriteButton(bar, "HelpButton", {-(32 + 76), 0}, {152, 152}, UiStyle::Accent);
    help.gameObject()->rectTransform.anchorMin = help.gameObject()->rectTransform.anchorMax = {1.0f, 0.5f};
    SpriteImage(Element(*help.gameObject(), "Glyph", {0, kFaceLift}, {88, 88}), UiSpriteNames::IconHelp,
                UiStyle::OnColour);
    screen->HelpButton = Engine::Ref<Engine::Button>(&help);

    // The card between the bar and the menu bar.
    const float middle = (BottomClearance - TopBarHeight) / 2;
    auto& card = Element(*root, "Card", {0, middle}, {kCardWidth, kCardHeight});
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board);
    MysteryBoard(card, {0, 410});

    auto& desc = Label(card, "Description", {0, 104}, {kCardWidth - 120, 150}, UiStyle::BodySize, UiStyle::InkSoft,
                       false, {3, 4});
    desc.wrap = true;
    screen->DescLocalize =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(desc, screen->FirstSeasonDescLocaleKey));

    auto& timer = Element(card, "Timer", {0, -50}, {680, 100});
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Background);
    auto& timerText = Label(timer, "Text", {0, 4}, {620, 64}, UiStyle::CounterSize, UiStyle::Ink, true);
    screen->TimerLocalize =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(timerText, "SurpriseLevelTimerLocaleKey"));

    screen->CurrentScore = Engine::Ref<Engine::Text>(
        &ScoreBox(card, "CurrentScore", {-210, -236}, "SurpriseLevelScoreLocaleKey", UiSpriteNames::Star));
    screen->BestScore = Engine::Ref<Engine::Text>(
        &ScoreBox(card, "BestScore", {210, -236}, "SurpriseLevelBestScoreLocaleKey", UiSpriteNames::Crown));

    Engine::Image* adIcon = nullptr;
    auto& play = PlayButton(card, "SurpriseHardButton", UiStyle::Primary, -460, &adIcon);
    screen->SurpriseHardButton = Engine::Ref<Engine::Button>(&play);
    screen->AdIcon = Engine::Ref<Engine::Image>(adIcon);
    auto& disabled = PlayButton(card, "SurpriseHardDisabledButton", UiStyle::Disabled, -460, nullptr);
    disabled.gameObject()->SetActive(false);
    screen->SurpriseHardDisabledButton = Engine::Ref<Engine::Button>(&disabled);
    root->AddComponent<HideLoadingWhenReady>();
}

void SurpriseLevelScenes::BuildEndSeasonPopup(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSurpriseLevelEndSeason);
    auto* popup = root->AddComponent<UISurpriseLevelEndSeasonPopup>();
    popup->BestScoreDescLocaleKey = "SurpriseLevelEndSeasonBestDescLocaleKey";
    popup->NotBestScoreDescLocaleKey = "SurpriseLevelEndSeasonDescLocaleKey";
    popup->BestScoreCloseButtonLocaleKey = "SurpriseLevelEndSeasonBestCloseLocaleKey";
    popup->NotBestScoreCloseButtonLocaleKey = "SurpriseLevelEndSeasonCloseLocaleKey";
    auto& panel = Popups::PopupKit::Card(*root, *popup, AssetBundleNames::PopupSurpriseLevelEndSeason,
                                         SceneNames::PopupSurpriseLevelEndSeason);
    panel.rectTransform.sizeDelta = {kPopupWidth, 1120};
    Localized(Label(panel, "Title", {0, 448}, {kPopupWidth - 96, 100}, UiStyle::TitleSize, UiStyle::Ink, true),
              "SurpriseLevelEndSeasonTitleLocaleKey");
    auto& desc = Label(panel, "Description", {0, 300}, {kPopupWidth - 140, 150}, UiStyle::BodySize, UiStyle::InkSoft,
                       false, {3, 4});
    desc.wrap = true;
    popup->DescLocalize =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(desc, popup->NotBestScoreDescLocaleKey));

    popup->CurrentScore = Engine::Ref<Engine::Text>(
        &ScoreBox(panel, "CurrentScore", {-210, 90}, "SurpriseLevelScoreLocaleKey", UiSpriteNames::Star));
    popup->BestScore = Engine::Ref<Engine::Text>(
        &ScoreBox(panel, "BestScore", {210, 90}, "SurpriseLevelBestScoreLocaleKey", UiSpriteNames::Crown));

    auto& reward = Element(panel, "SCRewardGroup", {0, -140}, {420, 130});
    SpriteImage(reward, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(reward, "Coin", {-110, 4}, {88, 88});
    popup->SCRewardIcon = Engine::Ref<Engine::Image>(&SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white()));
    popup->SCRewardValue =
        Engine::Ref<Engine::Text>(&Label(reward, "Value", {40, 4}, {240, 80}, UiStyle::TitleSize, UiStyle::Ink, true));
    popup->SCRewardGroup = Engine::Ref<Engine::GameObject>(&reward);

    auto& close = SpriteButton(panel, "CloseButton", {0, -410}, kPopupButton, UiStyle::Primary);
    auto& closeLabel = Label(*close.gameObject(), "Label", {0, kFaceLift}, {kPopupButton.x - 64, kPopupButton.y - 48},
                             UiStyle::ButtonSize, UiStyle::OnColour, true);
    popup->CloseButtonTextLocalize = Engine::Ref<OstrelLocalization::UI::TextLocalize>(
        &Localized(closeLabel, popup->NotBestScoreCloseButtonLocaleKey));
    popup->CloseButton = Engine::Ref<Engine::Button>(&close);
}

void SurpriseLevelScenes::BuildHowToPopup(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupTutorialSurpriseLevel);
    auto* popup = root->AddComponent<Tutorial::UISurpriseLevelTutorialPopup>();
    auto& panel = Popups::PopupKit::Card(*root, *popup, AssetBundleNames::PopupTutorialSurpriseLevel,
                                         SceneNames::PopupTutorialSurpriseLevel);
    panel.rectTransform.sizeDelta = {kPopupWidth, 1180};
    Localized(Label(panel, "Title", {0, 480}, {kPopupWidth - 96, 100}, UiStyle::TitleSize, UiStyle::Ink, true),
              "SurpriseLevelHowToTitleLocaleKey");
    struct Page {
        std::string_view picture;
        Engine::Color tint;
        const char* headingKey;
        const char* textKey;
    };
    const std::vector<Page> pages = {
        {UiSpriteNames::IconSurprise, UiStyle::Primary, "SurpriseLevelHowToPickTitleLocaleKey",
         "SurpriseLevelHowToPickTextLocaleKey"},
        {UiSpriteNames::Star, Engine::Color::white(), "SurpriseLevelHowToPointsTitleLocaleKey",
         "SurpriseLevelHowToPointsTextLocaleKey"},
        {UiSpriteNames::Coin, Engine::Color::white(), "SurpriseLevelHowToSeasonTitleLocaleKey",
         "SurpriseLevelHowToSeasonTextLocaleKey"},
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        auto& page = Element(panel, "Page" + std::to_string(i + 1), {0, 0}, {kPopupWidth, 1180});
        auto& backing = Element(page, "Picture", {0, 200}, {360, 360});
        SpriteImage(backing, UiSpriteNames::Chip, UiStyle::Background);
        SpriteImage(Element(backing, "Glyph", {0, 0}, {240, 240}), pages[i].picture, pages[i].tint);
        Localized(Label(page, "Heading", {0, -60}, {kPopupWidth - 96, 72}, UiStyle::HeadingSize, UiStyle::Ink, true),
                  pages[i].headingKey);
        auto& text = Label(page, "Text", {0, -200}, {kPopupWidth - 140, 190}, UiStyle::BodySize, UiStyle::InkSoft,
                           false, {3, 4});
        text.wrap = true;
        Localized(text, pages[i].textKey);
        page.SetActive(false);
        popup->contents.emplace_back(&page);
    }
    auto arrow = [&](const std::string& name, float x, std::string_view glyph) {
        auto& button = SpriteButton(panel, name, {x, -420}, {152, 152}, UiStyle::Background);
        SpriteImage(Element(*button.gameObject(), "Glyph", {0, kFaceLift}, {88, 88}), glyph, UiStyle::Ink);
        return Engine::Ref<Engine::Button>(&button);
    };
    popup->prevButton = arrow("PrevButton", -340, UiSpriteNames::IconArrowLeft);
    popup->nextButton = arrow("NextButton", 340, UiSpriteNames::IconArrowRight);
    auto& close = SpriteButton(panel, "CloseButton", {0, -420}, {440, 160}, UiStyle::Primary);
    Localized(
        Label(*close.gameObject(), "Label", {0, kFaceLift}, {380, 100}, UiStyle::ButtonSize, UiStyle::OnColour, true),
        "SurpriseLevelHowToCloseLocaleKey");
    popup->closeButton = Engine::Ref<Engine::Button>(&close);
}

void SurpriseLevelScenes::AddButtonMarks(UISurpriseLevelButton& button) {
    auto& root = *button.gameObject();
    auto& tag = Element(root, "NewTag", {-92, 82}, {120, 52});
    SpriteImage(tag, UiSpriteNames::Chip, UiStyle::Success);
    Localized(Label(tag, "Text", {0, 2}, {108, 44}, UiStyle::CaptionSize - 6, UiStyle::OnColour, true),
              "SurpriseLevelNewTagLocaleKey");
    tag.SetActive(false);
    button.newTag = Engine::Ref<Engine::GameObject>(&tag);

    auto& timer = Element(root, "TimerBox", {0, 96}, {200, 56});
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Primary);
    button.timerText = Engine::Ref<Engine::Text>(
        &Label(timer, "Text", {0, 2}, {180, 46}, UiStyle::CaptionSize, UiStyle::OnColour, true));
    timer.SetActive(false);
    button.timerBox = Engine::Ref<Engine::GameObject>(&timer);
}

UISurpriseLevelButton& SurpriseLevelScenes::BuildMapButton(Engine::GameObject& parent, Engine::Vector2 position) {
    auto& root = Element(parent, "SurpriseLevelMapButton", position, {200, 200});
    auto* button = root.AddComponent<UISurpriseLevelButton>();
    button->campaign = Campaign::CampaignType::Surprise;
    button->enableBG = {Art::UiSprites::Get(UiSpriteNames::Button), UiStyle::Primary};
    button->disabledBG = {Art::UiSprites::Get(UiSpriteNames::Button), UiStyle::Locked};
    auto& face = SpriteImage(root, UiSpriteNames::Button, UiStyle::Primary, true);
    button->buttonBG = Engine::Ref<Engine::Image>(&face);
    auto* control = root.AddComponent<Engine::Button>();
    control->targetGraphic = Engine::Ref<Engine::Graphic>(&face);
    control->colors = UiStyle::ButtonStates();
    button->button = Engine::Ref<Engine::Button>(control);

    auto& icon = Element(root, "Icon", {0, 34}, {88, 88});
    button->unSelectedIcon =
        Engine::Ref<Engine::Image>(&SpriteImage(icon, UiSpriteNames::IconSurprise, UiStyle::OnColour));
    Localized(Label(root, "Name", {0, -44}, {180, 48}, UiStyle::CaptionSize - 4, UiStyle::OnColour, true),
              "MainMenuSurpriseLocaleKey");

    auto& locked = Element(root, "Locked", {0, 34}, {180, 88});
    SpriteImage(Element(locked, "Lock", {-44, 0}, {64, 64}), UiSpriteNames::IconLock, UiStyle::LockedInk);
    button->starLockAmount =
        Engine::Ref<Engine::Text>(&Label(locked, "Stars", {30, 2}, {90, 56}, 40, UiStyle::OnColour, true));
    button->lockedGroup = Engine::Ref<Engine::GameObject>(&locked);
    locked.SetActive(false);

    auto& badge = Element(root, "Cta", {76, 76}, {56, 56});
    SpriteImage(badge, UiSpriteNames::DotFill, UiStyle::Danger);
    Label(badge, "Mark", {0, 2}, {56, 56}, 40, UiStyle::OnColour, true).text = "!";
    button->cta = Engine::Ref<Engine::GameObject>(&badge);
    badge.SetActive(false);
    AddButtonMarks(*button);
    if (auto* timer = button->timerBox.Get()) timer->rectTransform.anchoredPosition = {0, 120};
    if (auto* tag = button->newTag.Get()) tag->rectTransform.anchoredPosition = {-56, 96};
    root.SetActive(false);
    return *button;
}

void SurpriseLevelScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::MapSurpriseLevel, SceneNames::MapSurpriseLevel, BuildScreen);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSurpriseLevelEndSeason,
                                        SceneNames::PopupSurpriseLevelEndSeason, BuildEndSeasonPopup);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupTutorialSurpriseLevel,
                                        SceneNames::PopupTutorialSurpriseLevel, BuildHowToPopup);
}

}  // namespace Quintara::Surprise
