/*
 * Builds the interface of the surprise event in code: the event's screen, the end-of-season popup,
 * the how-to popup and the map button. RegisterScenes hands the first three to the scene manager
 * as builder functions, while BuildMapButton is called with a parent and returns its button. The
 * builders create elements, place them and store references to them in the screen, popup or button
 * component, which has the behaviour. The helpers at the top are shared, so the screen and the
 * end-of-season popup show the same score boxes. Parts that depend on state are created inactive.
 */
#include "screens/surprise/SurpriseLevelScenes.h"

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/HideLoadingWhenReady.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/PopupScenes.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "screens/surprise/UISurpriseLevelEndSeasonPopup.h"
#include "screens/surprise/UISurpriseLevelPopup.h"
#include "screens/tutorial/UISurpriseLevelTutorialPopup.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Surprise {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

constexpr float kCardWidth = UiStyle::PopupWidth;
// Room for the whole column: the scores end 946 below the top, which leaves 294 for the play
// button and its margin at the foot.
constexpr float kCardHeight = 1240;

// The event's picture: a small board whose painted cells draw a question mark, on a chip with a
// margin around it.
Engine::GameObject& MysteryBoard(Engine::GameObject& parent) {
    // The column count is taken from the first row, so the rows must have equal length; a shorter
    // one would pull the cells after it out of line.
    static const std::vector<std::string> rows = {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."};
    constexpr float cell = 32, gap = 4, margin = 48;
    const int columns = static_cast<int>(rows[0].size()), lines = static_cast<int>(rows.size());
    // Five columns and seven rows give 5 * 32 + 4 * 4 = 176 by 7 * 32 + 6 * 4 = 248; with the
    // margin on both sides the chip is 272 by 344.
    const float width = columns * cell + (columns - 1) * gap, height = lines * cell + (lines - 1) * gap;
    auto& backing = Element(parent, "Picture", {}, {width + 2 * margin, height + 2 * margin});
    SpriteImage(backing, UiSpriteNames::Chip, UiStyle::Background);
    // The grid places the cells, which is why they are created below without a position.
    auto* grid = backing.AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = {cell, cell};
    grid->spacing = {gap, gap};
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Fixed to the picture's width, so the line breaks fall where the strings end whatever the
    // size of the chip.
    grid->constraintCount = columns;
    grid->childAlignment = TextAnchor::MiddleCenter;
    // The cells are created row by row from the top left, the order in which the grid fills its
    // columns.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            auto& square = Element(backing, "Cell" + std::to_string(r) + "_" + std::to_string(c), {}, {cell, cell});
            Fill(square, rows[r][c] == '#' ? UiStyle::PaintedCell : UiStyle::GridLine);
        }
    return backing;
}

// The current and the best score side by side, `top` below the card's top.
Engine::GameObject& ScoreRow(Engine::GameObject& card, float top) {
    // Wide enough for exactly two score boxes and the gap: 380 + 40 + 380 = 800. A wider box or a
    // third one needs a new width here.
    auto& row = FromTop(Element(card, "Scores", {}, {}), {800, 180}, top);
    Row(row, 40);
    return row;
}

// A score box: its caption, its icon and its number, which the screen writes.
Engine::Text& ScoreBox(Engine::GameObject& row, const std::string& name, const std::string& captionKey,
                       std::string_view icon) {
    // No position is given, since the row lays the boxes out; the height equals the row's.
    auto& box = Element(row, name, {}, {380, 180});
    SpriteImage(box, UiSpriteNames::Chip, UiStyle::Background);
    auto& caption = LocalizedLabel(box, "Caption", captionKey, {}, {}, UiStyle::CaptionSize, UiStyle::InkSoft);
    // The caption is made without a size and gets it here: the box's width less 20 on each side,
    // 52 high, at the top.
    RectAnchors::FillWidth(caption.gameObject()->rectTransform, TextAnchor::UpperCenter, 52,
                           {.left = 20, .right = 20, .top = 20});
    SpriteImage(Element(box, "Icon", {-70, -30}, {72, 72}), icon, Engine::Color::white());
    // Only the number is returned, because it is the one part of the box that changes after
    // building.
    return Label(box, "Value", {40, -28}, {200, 80}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
}

// The play button at the card's foot: the play glyph and its label, and the ad's glyph where an ad
// gates it.
Engine::Button& PlayButton(Engine::GameObject& card, const std::string& name, Engine::Color color,
                           Engine::Image** adIcon) {
    auto& button = SpriteButton(card, name, {}, {}, color);
    // Size and place come from this pin, not from SpriteButton. Every button made here lands on
    // the same spot, so the greyed one can stand in for the other.
    RectAnchors::Pin(button.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton, {0, 80});
    auto& face = *button.gameObject();
    // The button's colour decides the ink, so passing UiStyle::Disabled is all it takes to grey
    // the label and glyph too.
    const Engine::Color ink = color == UiStyle::Disabled ? UiStyle::DisabledInk : UiStyle::OnColour;
    // Label, glyph and ad icon use the same vertical lift, which keeps them on one line.
    LocalizedLabel(face, "Label", "SurpriseLevelPlayButtonLocaleKey", {20, UiStyle::ButtonFaceLift}, {380, 80},
                   UiStyle::ButtonSize, ink, Face::Bold);
    auto& glyph = Element(face, "Glyph", {-200, UiStyle::ButtonFaceLift}, {80, 80});
    SpriteImage(glyph, UiSpriteNames::IconPlay, ink);
    // A null pointer means that no ad icon is wanted: none is created. Otherwise the caller's
    // pointer receives the new image.
    if (adIcon) {
        auto& ad = Element(face, "AdIcon", {210, UiStyle::ButtonFaceLift}, {72, 72});
        *adIcon = &SpriteImage(ad, UiSpriteNames::IconVideo, ink);
    }
    return button;
}

}  // namespace

// Creates its root inside the given scene, with a canvas of its own. The background comes first,
// the bar and the card after it, and references are stored on the screen component as the parts
// appear.
void SurpriseLevelScenes::BuildScreen(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(SceneNames::MapSurpriseLevel);
    root->AddComponent<Engine::Canvas>();
    auto& background = Stretched(*root, "Background");
    Fill(background, UiStyle::Background);

    auto* screen = root->AddComponent<UISurpriseLevelPopup>();
    // Set before the labels are built, because the description label below takes its starting text
    // from this key. The second key is only stored for the screen.
    screen->FirstSeasonDescLocaleKey = "SurpriseLevelFirstSeasonDescLocaleKey";
    screen->DefaultDescLocaleKey = "SurpriseLevelDescLocaleKey";

    // The bar: the event's name and its how-to.
    auto& bar = TopBand(*root, "TopBar", TopBarHeight);
    Fill(bar, UiStyle::Board);
    LocalizedLabel(bar, "Title", "SurpriseLevelTitleLocaleKey", {}, {640, 90}, UiStyle::TitleSize, UiStyle::Ink,
                   Face::Bold);
    auto& help = IconButton(bar, "HelpButton", {}, UiSpriteNames::IconHelp, UiStyle::Accent, UiStyle::OnColour);
    auto& helpPlace = help.gameObject()->rectTransform;
    // Keeps the size IconButton gave it and moves it to the bar's right edge; the negative x
    // brings it in by the screen margin.
    RectAnchors::Pin(helpPlace, TextAnchor::MiddleRight, helpPlace.sizeDelta, {-UiStyle::ScreenMargin, 0});
    screen->HelpButton = Engine::Ref<Engine::Button>(&help);

    // The card in the middle of the room between the bar and the menu bar. Down from its top: the
    // picture, the description, the season's timer, the scores; the play button at its foot.
    auto& body = Stretched(*root, "Body", {.top = TopBarHeight, .bottom = BottomClearance});
    // Centred in the body, so it follows the room that is left when the bar or the bottom
    // clearance changes.
    auto& card = Element(body, "Card", {}, {kCardWidth, kCardHeight});
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board);
    auto& picture = MysteryBoard(card);
    // MysteryBoard has worked out its own size, so that is passed back unchanged. At 344 high the
    // picture runs from 38 to 382.
    FromTop(picture, picture.rectTransform.sizeDelta, 38);

    auto& desc = Label(card, "Description", {}, {}, UiStyle::BodySize, UiStyle::InkSoft, Face::Body, {3, 4});
    // Leaves 60 on each side of the card and runs from 441 to 591.
    FromTop(*desc.gameObject(), {kCardWidth - 120, 150}, 441);
    desc.wrap = true;
    // Keeps the localizing component, not the text, so that the screen can change the key later.
    screen->DescLocalize =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(desc, screen->FirstSeasonDescLocaleKey));

    // Starts 29 below the description's end and runs to 720.
    auto& timer = FromTop(Element(card, "Timer", {}, {}), {680, 100}, 620);
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Background);
    auto& timerText = Label(timer, "Text", {0, 4}, {620, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    screen->TimerLocalize =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(timerText, "SurpriseLevelTimerLocaleKey"));

    // Starts 46 below the timer and ends at 766 + 180 = 946.
    auto& scores = ScoreRow(card, 766);
    // ScoreBox returns the number's text, so the screen gets a direct reference and needs no
    // lookup by name.
    screen->CurrentScore = Engine::Ref<Engine::Text>(
        &ScoreBox(scores, "CurrentScore", "SurpriseLevelScoreLocaleKey", UiSpriteNames::Star));
    screen->BestScore = Engine::Ref<Engine::Text>(
        &ScoreBox(scores, "BestScore", "SurpriseLevelBestScoreLocaleKey", UiSpriteNames::Crown));

    // The play button, or in its place the greyed one.
    Engine::Image* adIcon = nullptr;
    // PlayButton fills adIcon during this call, so the reference to it can only be taken
    // afterwards.
    auto& play = PlayButton(card, "SurpriseHardButton", UiStyle::Primary, &adIcon);
    screen->SurpriseHardButton = Engine::Ref<Engine::Button>(&play);
    screen->AdIcon = Engine::Ref<Engine::Image>(adIcon);
    // Takes no ad icon and starts inactive, since it shares the play button's place and the two
    // must not show together.
    auto& disabled = PlayButton(card, "SurpriseHardDisabledButton", UiStyle::Disabled, nullptr);
    disabled.gameObject()->SetActive(false);
    screen->SurpriseHardDisabledButton = Engine::Ref<Engine::Button>(&disabled);
    root->AddComponent<HideLoadingWhenReady>();
}

// The scene argument is unnamed because the root is made with GameObject::Create; it is there so
// that the function fits RegisterScene.
void SurpriseLevelScenes::BuildEndSeasonPopup(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSurpriseLevelEndSeason);
    auto* popup = root->AddComponent<UISurpriseLevelEndSeasonPopup>();
    // There is one pair of keys for a best score and one for any other result. They are set first
    // because the description and the close label below read the second pair back for their
    // starting text.
    popup->BestScoreDescLocaleKey = "SurpriseLevelEndSeasonBestDescLocaleKey";
    popup->NotBestScoreDescLocaleKey = "SurpriseLevelEndSeasonDescLocaleKey";
    popup->BestScoreCloseButtonLocaleKey = "SurpriseLevelEndSeasonBestCloseLocaleKey";
    popup->NotBestScoreCloseButtonLocaleKey = "SurpriseLevelEndSeasonCloseLocaleKey";
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupSurpriseLevelEndSeason,
                                                 SceneNames::PopupSurpriseLevelEndSeason, 1120);
    // Down from the top: the title, the description, the scores, the coins won; the button at the foot.
    auto& title = LocalizedLabel(panel, "Title", "SurpriseLevelEndSeasonTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    // As wide as the popup less its padding on both sides; it ends at 162, 23 above the
    // description.
    FromTop(*title.gameObject(), {UiStyle::PopupWidth - 2 * UiStyle::PopupPadding, 100}, 62);
    auto& desc = Label(panel, "Description", {}, {}, UiStyle::BodySize, UiStyle::InkSoft, Face::Body, {3, 4});
    FromTop(*desc.gameObject(), {UiStyle::PopupWidth - 140, 150}, 185);
    desc.wrap = true;
    // The popup keeps the component so that it can switch between the two descriptions.
    popup->DescLocalize =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(desc, popup->NotBestScoreDescLocaleKey));

    // The same row as on the screen, here from 380 to 560, below a description that ends at 335.
    auto& scores = ScoreRow(panel, 380);
    popup->CurrentScore = Engine::Ref<Engine::Text>(
        &ScoreBox(scores, "CurrentScore", "SurpriseLevelScoreLocaleKey", UiSpriteNames::Star));
    popup->BestScore = Engine::Ref<Engine::Text>(
        &ScoreBox(scores, "BestScore", "SurpriseLevelBestScoreLocaleKey", UiSpriteNames::Crown));

    // Runs from 635 to 765, which leaves 75 free below the scores.
    auto& reward = FromTop(Element(panel, "SCRewardGroup", {}, {}), {420, 130}, 635);
    SpriteImage(reward, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(reward, "Coin", {-110, 4}, {88, 88});
    popup->SCRewardIcon = Engine::Ref<Engine::Image>(&SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white()));
    popup->SCRewardValue = Engine::Ref<Engine::Text>(
        &Label(reward, "Value", {40, 4}, {240, 80}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold));
    // The coin and the number are children of this box, so one reference is enough to show or hide
    // the whole reward.
    popup->SCRewardGroup = Engine::Ref<Engine::GameObject>(&reward);

    auto& close = SpriteButton(panel, "CloseButton", {}, {}, UiStyle::Primary);
    RectAnchors::Pin(close.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton, {0, 70});
    // Built as a plain label and localized in a second step, because the popup needs the
    // localizing component to change the button's text. The size is the button's less the inset,
    // which keeps longer translations off the edges.
    auto& closeLabel = Label(*close.gameObject(), "Label", {0, UiStyle::ButtonFaceLift},
                             {UiStyle::PopupButton.x - ButtonLabelInset.x, UiStyle::PopupButton.y - ButtonLabelInset.y},
                             UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold);
    popup->CloseButtonTextLocalize = Engine::Ref<OstrelLocalization::UI::TextLocalize>(
        &Localized(closeLabel, popup->NotBestScoreCloseButtonLocaleKey));
    popup->CloseButton = Engine::Ref<Engine::Button>(&close);
}

// Puts three pages on top of each other in one card with a single row of controls, and leaves
// turning them to the popup component.
void SurpriseLevelScenes::BuildHowToPopup(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupTutorialSurpriseLevel);
    auto* popup = root->AddComponent<Tutorial::UISurpriseLevelTutorialPopup>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupTutorialSurpriseLevel,
                                                 SceneNames::PopupTutorialSurpriseLevel, 1180);
    auto& title = LocalizedLabel(panel, "Title", "SurpriseLevelHowToTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {UiStyle::PopupWidth - 2 * UiStyle::PopupPadding, 100}, 60);
    struct Page {
        std::string_view picture;
        Engine::Color tint;
        const char* headingKey;
        const char* textKey;
    };
    // The order here is the reading order: it numbers the pages and becomes the order of
    // popup->contents. A further entry gives a further page with no other change in this function.
    const std::vector<Page> pages = {
        {UiSpriteNames::IconSurprise, UiStyle::Primary, "SurpriseLevelHowToPickTitleLocaleKey",
         "SurpriseLevelHowToPickTextLocaleKey"},
        {UiSpriteNames::Star, Engine::Color::white(), "SurpriseLevelHowToPointsTitleLocaleKey",
         "SurpriseLevelHowToPointsTextLocaleKey"},
        {UiSpriteNames::Coin, Engine::Color::white(), "SurpriseLevelHowToSeasonTitleLocaleKey",
         "SurpriseLevelHowToSeasonTextLocaleKey"},
    };
    // A page over the whole card, under the title: its picture, its heading and its text.
    for (size_t i = 0; i < pages.size(); ++i) {
        // Names count from one, so index 0 is "Page1".
        auto& page = Stretched(panel, "Page" + std::to_string(i + 1));
        // Picture, heading and text follow each other at fixed depths: 210 to 570, 614 to 686 and
        // 695 to 885.
        auto& backing = FromTop(Element(page, "Picture", {}, {}), {360, 360}, 210);
        SpriteImage(backing, UiSpriteNames::Chip, UiStyle::Background);
        SpriteImage(Element(backing, "Glyph", {}, {240, 240}), pages[i].picture, pages[i].tint);
        auto& heading = LocalizedLabel(page, "Heading", pages[i].headingKey, {}, {}, UiStyle::HeadingSize, UiStyle::Ink,
                                       Face::Bold);
        FromTop(*heading.gameObject(), {UiStyle::PopupWidth - 2 * UiStyle::PopupPadding, 72}, 614);
        auto& text = Label(page, "Text", {}, {}, UiStyle::BodySize, UiStyle::InkSoft, Face::Body, {3, 4});
        FromTop(*text.gameObject(), {UiStyle::PopupWidth - 140, 190}, 695);
        text.wrap = true;
        Localized(text, pages[i].textKey);
        // The pages cover the same area, so they start hidden and the popup shows the one it
        // wants; two active pages would be drawn over each other.
        page.SetActive(false);
        popup->contents.emplace_back(&page);
    }
    // Previous, close and next side by side over the card's foot; each keeps its slot while the
    // page hides it.
    constexpr Engine::Vector2 closeSize{440, 160};
    auto& controls = Element(panel, "Controls", {}, {});
    // As high as the close button, the tallest of the three controls' slots by the size given
    // here, and 90 above the card's foot.
    RectAnchors::FillWidth(controls.rectTransform, TextAnchor::LowerCenter, closeSize.y, {.bottom = 90});
    Row(controls, 44);
    // An empty element of fixed size that holds one button. The row lays out the slots, so
    // switching off a button inside one leaves its width in place and the close button does not
    // move on the first or last page.
    auto slot = [&controls](const std::string& name, Engine::Vector2 size) -> Engine::GameObject& {
        return Element(controls, name + "Slot", {}, size);
    };
    // Makes the slot and the button inside it, and returns the reference the popup stores.
    auto arrow = [&](const std::string& name, std::string_view glyph) {
        auto& place = slot(name, {UiStyle::IconButtonSize, UiStyle::IconButtonSize});
        return Engine::Ref<Engine::Button>(&IconButton(place, name, {}, glyph, UiStyle::Background, UiStyle::Ink));
    };
    // The slots are created in the order previous, close, next, and that is their order in the
    // row.
    popup->prevButton = arrow("PrevButton", UiSpriteNames::IconArrowLeft);
    auto& close = TextButton(slot("CloseButton", closeSize), "CloseButton", {}, closeSize, UiStyle::Primary,
                             "SurpriseLevelHowToCloseLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour, {60, 60});
    popup->closeButton = Engine::Ref<Engine::Button>(&close);
    popup->nextButton = arrow("NextButton", UiSpriteNames::IconArrowRight);
}

// Adds the new tag and the countdown to a button that already exists and stores them in its
// component. The places are relative to the button's centre; a caller that wants others can move
// the parts afterwards through newTag and timerBox, as BuildMapButton does.
void SurpriseLevelScenes::AddButtonMarks(UISurpriseLevelButton& button) {
    auto& root = *button.gameObject();
    auto& tag = Element(root, "NewTag", {-92, 82}, {120, 52});
    SpriteImage(tag, UiSpriteNames::Chip, UiStyle::Success);
    LocalizedLabel(tag, "Text", "SurpriseLevelNewTagLocaleKey", {0, 2}, {108, 44}, UiStyle::CaptionSize - 6,
                   UiStyle::OnColour, Face::Bold);
    // Hidden until the button's own code has reason to show it; the same holds for the countdown
    // below.
    tag.SetActive(false);
    button.newTag = Engine::Ref<Engine::GameObject>(&tag);

    auto& timer = Element(root, "TimerBox", {0, 96}, {200, 56});
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Primary);
    button.timerText = Engine::Ref<Engine::Text>(
        &Label(timer, "Text", {0, 2}, {180, 46}, UiStyle::CaptionSize, UiStyle::OnColour, Face::Bold));
    timer.SetActive(false);
    button.timerBox = Engine::Ref<Engine::GameObject>(&timer);
}

// Builds the complete button around one 200 by 200 element and returns its component. The button
// comes back inactive, so something has to switch it on before it can be seen.
UISurpriseLevelButton& SurpriseLevelScenes::BuildMapButton(Engine::GameObject& parent, Engine::Vector2 position) {
    auto& root = Element(parent, "SurpriseLevelMapButton", position, {200, 200});
    auto* button = root.AddComponent<UISurpriseLevelButton>();
    button->campaign = Campaign::CampaignType::Surprise;
    // Both states use the same sprite and differ only in colour.
    button->enableBG = {Art::UiSprites::Get(UiSpriteNames::Button), UiStyle::Primary};
    button->disabledBG = {Art::UiSprites::Get(UiSpriteNames::Button), UiStyle::Locked};
    auto& face = SpriteImage(root, UiSpriteNames::Button, UiStyle::Primary, true);
    button->buttonBG = Engine::Ref<Engine::Image>(&face);
    auto* control = root.AddComponent<Engine::Button>();
    // The face is the graphic that the control's state colours act on, and the same image is
    // stored in buttonBG for the enabled and disabled looks.
    control->targetGraphic = Engine::Ref<Engine::Graphic>(&face);
    control->colors = UiStyle::ButtonStates();
    button->button = Engine::Ref<Engine::Button>(control);

    // Sits above the centre to leave room for the name, which is centred 44 below it.
    auto& icon = Element(root, "Icon", {0, 34}, {UiStyle::IconGlyphSize, UiStyle::IconGlyphSize});
    button->unSelectedIcon =
        Engine::Ref<Engine::Image>(&SpriteImage(icon, UiSpriteNames::IconSurprise, UiStyle::OnColour));
    LocalizedLabel(root, "Name", "MainMenuSurpriseLocaleKey", {0, -44}, {180, 48}, UiStyle::CaptionSize - 4,
                   UiStyle::OnColour, Face::Bold);

    // Takes the icon's place, at the same 34 above the centre, with a lock and the number of
    // stars; it is inactive here so that the two do not overlap.
    auto& locked = Element(root, "Locked", {0, 34}, {180, 88});
    SpriteImage(Element(locked, "Lock", {-44, 0}, {64, 64}), UiSpriteNames::IconLock, UiStyle::LockedInk);
    button->starLockAmount = Engine::Ref<Engine::Text>(
        &Label(locked, "Stars", {30, 2}, {90, 56}, UiStyle::BodySize, UiStyle::OnColour, Face::Bold));
    button->lockedGroup = Engine::Ref<Engine::GameObject>(&locked);
    locked.SetActive(false);

    // The call to action over the top right corner.
    auto& badge = Element(root, "Cta", {}, {});
    // Pinned to the corner and moved 4 outwards in both directions, so it stands slightly over the
    // edge.
    RectAnchors::Pin(badge.rectTransform, TextAnchor::UpperRight, {56, 56}, {4, 4});
    SpriteImage(badge, UiSpriteNames::DotFill, UiStyle::Danger);
    Label(badge, "Mark", {0, 2}, {56, 56}, UiStyle::BodySize, UiStyle::OnColour, Face::Bold).text = "!";
    button->cta = Engine::Ref<Engine::GameObject>(&badge);
    badge.SetActive(false);
    // Over this button's top: the countdown across it, the new tag at its top left corner.
    AddButtonMarks(*button);
    // AddButtonMarks has just set this reference. The box keeps its own size and is pinned to the
    // top edge instead of the place it was given there.
    if (auto* timer = button->timerBox.Get())
        RectAnchors::Pin(timer->rectTransform, TextAnchor::UpperCenter, timer->rectTransform.sizeDelta, {0, 48});
    // The negative x moves the tag past the left edge, away from the call to action at the right
    // corner.
    if (auto* tag = button->newTag.Get())
        RectAnchors::Pin(tag->rectTransform, TextAnchor::UpperLeft, tag->rectTransform.sizeDelta, {-16, 22});
    // Switched off last, once the parts are in place and the references are stored.
    root.SetActive(false);
    return *button;
}

// Nothing is built here: each entry ties a bundle and scene name to the function that builds it.
// The two popup builders pass the same pair of names to BuildCard, so an entry and its builder
// have to be changed together.
void SurpriseLevelScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::MapSurpriseLevel, SceneNames::MapSurpriseLevel, BuildScreen);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSurpriseLevelEndSeason,
                                        SceneNames::PopupSurpriseLevelEndSeason, BuildEndSeasonPopup);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupTutorialSurpriseLevel,
                                        SceneNames::PopupTutorialSurpriseLevel, BuildHowToPopup);
}

}  // namespace Quintara::Surprise
