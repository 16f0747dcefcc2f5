/*
 * Builds the object trees of the event screen and its three popups in code and registers a builder
 * for each with the scene manager. A builder creates the root, adds the component that runs the
 * screen, lays out the parts and stores references to them in that component's fields. The
 * builders only arrange and connect: texts such as the score, and the choice of which block or
 * button is visible, are left to whoever holds those references. ActionButton and BuildExplanation
 * hold the layout shared by several buttons and by the two tutorial popups.
 */
#include "screens/erase/EraseScenes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/HideLoadingWhenReady.h"
#include "presentation/views/ScreenKit.h"
#include "screens/erase/PopupErasedReward.h"
#include "screens/erase/UIErasedLevelButton.h"
#include "screens/menubar/MainMenuBar.h"
#include "screens/popups/PopupScenes.h"
#include "screens/tutorial/UIErasedLevelTutorialPopup.h"
#include "screens/tutorial/UIEventTutorialPopup.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Erase {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

constexpr float kTopBar = UiStyle::TopBarHeight;
// The step from one picture cell to the next, gap included. The frame's size and the cell size are
// both worked out from it.
constexpr float kCell = 64;

// A popup-sized action button with its label; `glyph` (may be empty) sits left of the label.
Engine::Button& ActionButton(Engine::GameObject& parent, const std::string& name, Engine::Color color,
                             Engine::Color ink, const std::string& key, std::string_view glyph = {}) {
    auto& button = SpriteButton(parent, name, {}, UiStyle::PopupButton, color);
    // With a glyph the label moves 40 to the right and becomes 80 narrower. Its right edge stays
    // where it was while its left edge moves in by 80, which makes room for the icon.
    const float shift = glyph.empty() ? 0 : 40;
    if (!glyph.empty())
        SpriteImage(Element(*button.gameObject(), "Glyph", {-170, UiStyle::ButtonFaceLift}, {72, 72}), glyph, ink);
    LocalizedLabel(
        *button.gameObject(), "Label", key, {shift, UiStyle::ButtonFaceLift},
        {UiStyle::PopupButton.x - ButtonLabelInset.x - 2 * shift, UiStyle::PopupButton.y - ButtonLabelInset.y},
        UiStyle::ButtonSize, ink, Face::Bold);
    return button;
}

void BuildMapEvent(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(SceneNames::MapEvent);
    root->AddComponent<Engine::Canvas>();
    auto& background = Stretched(*root, "Background");
    Fill(background, UiStyle::Background);

    // The bar: the help button, the event's name and the player's coins.
    auto& bar = TopBand(*root, "TopBar", kTopBar);
    Fill(bar, UiStyle::Board);
    LocalizedLabel(bar, "Title", "MapEventTitleLocaleKey", {}, {520, 90}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    constexpr float helpSize = 128;
    auto& help = IconButton(bar, "HelpButton", {}, UiSpriteNames::IconHelp, UiStyle::Accent, UiStyle::OnColour,
                            {.size = {helpSize, helpSize}, .glyph = 72});
    // IconButton got no position, so this call places it: centred in height at the bar's left end,
    // one screen margin in.
    RectAnchors::Pin(help.gameObject()->rectTransform, TextAnchor::MiddleLeft, {helpSize, helpSize},
                     {UiStyle::ScreenMargin, 0});
    CoinCounter(bar);

    // The event's card in the middle of the room between the bar and the menu bar. Down from its
    // top: the picture, the heading and the description, then the score, or the locked block, and
    // the countdown; the one action at its foot.
    auto& body = Stretched(*root, "Body", {.top = kTopBar, .bottom = MenuBar::MainMenuBar::Height});
    // The rows below are placed by their distance from the card's top, so a change in one row's
    // height means checking the next one's offset. The picture, for example, starts at 48 and is 7
    // * 64 + 16 = 464 high, so it ends at 512, and the title follows at 543.
    auto& card = Element(body, "EventCard", {}, {UiStyle::PopupWidth, 1320});
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board);
    // Added before the parts exist, so that each part can be stored in its fields as it is made.
    auto* button = card.AddComponent<UIErasedLevelButton>();

    // The picture coming out of a painted board: the cells still to erase, the erased ones.
    const int n = 7;
    auto& picture = FromTop(Element(card, "Picture", {}, {}), {n * kCell + 16, n * kCell + 16}, 48);
    // The frame, the 49 cells and the coin all go into this one list. A picture part added later
    // has to be put here too if it is to be treated like the rest.
    button->grayableImages.push_back(
        Engine::Ref<Engine::Image>(&SpriteImage(picture, UiSpriteNames::Chip, UiStyle::GridLine)));
    // A cell is 64 - 6 = 58 wide, so seven cells and six gaps take 406 + 36 = 442. Centred in the
    // frame of 464, that leaves 11 on each side.
    constexpr float gap = 6;
    auto* grid = picture.AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = {kCell - gap, kCell - gap};
    grid->spacing = {gap, gap};
    // The grid breaks its children into rows of n in the order they were created, so the loops
    // must go row by row, with y outside, or the picture comes out mirrored across its diagonal.
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = n;
    grid->childAlignment = TextAnchor::MiddleCenter;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // PictureRows must hold at least n rows of n characters. A '#' becomes a
            // heart-coloured cell, a '+' a painted one, and any other character takes the board's
            // colour.
            const char c = EraseScenes::PictureRows[y][x];
            auto& cell = Element(picture, "Cell", {}, {kCell - gap, kCell - gap});
            const Engine::Color color = c == '#' ? UiStyle::Heart : c == '+' ? UiStyle::PaintedCell : UiStyle::Board;
            button->grayableImages.push_back(Engine::Ref<Engine::Image>(&Fill(cell, color)));
        }

    // The label is made without position or size because FromTop sets both just below. The other
    // rows with empty braces work the same way.
    auto& title =
        LocalizedLabel(card, "Title", "MapEventHeadingLocaleKey", {}, {}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {800, 90}, 543);
    auto& description = LocalizedLabel(card, "Description", "MapEventDescriptionLocaleKey", {}, {}, UiStyle::BodySize,
                                       UiStyle::InkSoft);
    FromTop(*description.gameObject(), {780, 140}, 630);

    // The score against the target.
    auto& score = FromTop(Element(card, "ScoreHolder", {}, {}), {560, 104}, 784);
    SpriteImage(score, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(score, "Coin", {-220, 4}, {72, 72});
    button->grayableImages.push_back(
        Engine::Ref<Engine::Image>(&SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white())));
    LocalizedLabel(score, "Caption", "MapEventPointsLocaleKey", {-60, 4}, {220, 64}, UiStyle::BodySize,
                   UiStyle::InkSoft);
    // A plain label without a locale key, unlike the caption beside it: its text is a number set
    // through the reference. The star count and the timer are made the same way.
    button->currentScore = Engine::Ref<Engine::Text>(
        &Label(score, "Score", {150, 4}, {220, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold));
    button->scoreHolder = Engine::Ref<Engine::GameObject>(&score);

    // The locked block: the lock, a star and the stars needed, and what to do.
    auto& locked = FromTop(Element(card, "StartBlock", {}, {}), {800, 200}, 900);
    SpriteImage(Element(locked, "Lock", {-90, 44}, {80, 80}), UiSpriteNames::IconLock, UiStyle::LockedInk);
    SpriteImage(Element(locked, "Star", {-6, 44}, {64, 64}), UiSpriteNames::Star, Engine::Color::white());
    button->starsToUnlockText = Engine::Ref<Engine::Text>(
        &Label(locked, "Stars", {80, 46}, {120, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold));
    auto& hint =
        LocalizedLabel(locked, "Hint", "MapEventLockedLocaleKey", {}, {}, UiStyle::CaptionSize, UiStyle::InkSoft);
    // The hint fills 4 to 100 above the block's foot. The lock is centred 44 above the middle of
    // the 200 high block and is 80 high, so its lower edge is at 104 and the two do not touch.
    AtFoot(*hint.gameObject(), {780, 96}, 4);
    button->startBlock = Engine::Ref<Engine::GameObject>(&locked);

    // The count-down to the week's reset.
    auto& timer = FromTop(Element(card, "TimerHolder", {}, {}), {780, 64}, 912);
    LocalizedLabel(timer, "Caption", "MapEventResetsInLocaleKey", {-130, 0}, {420, 60}, UiStyle::CaptionSize,
                   UiStyle::InkSoft);
    button->timerText = Engine::Ref<Engine::Text>(
        &Label(timer, "Timer", {190, 0}, {300, 60}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold));
    button->timerHolder = Engine::Ref<Engine::GameObject>(&timer);

    // One action at a time, in the same place.
    auto& actions = AtFoot(Element(card, "Actions", {}, {}), UiStyle::PopupButton, 110);
    button->eventPlayButton = Engine::Ref<Engine::Button>(&ActionButton(
        actions, "PlayButton", UiStyle::Primary, UiStyle::OnColour, "MapEventPlayLocaleKey", UiSpriteNames::IconPlay));
    // Shares its label with the play button, so the video icon is all that tells the player an ad
    // comes first.
    button->eventAdsButton = Engine::Ref<Engine::Button>(&ActionButton(
        actions, "AdsButton", UiStyle::Primary, UiStyle::OnColour, "MapEventPlayLocaleKey", UiSpriteNames::IconVideo));
    // Without a glyph the label keeps the button's centre and its full width.
    button->eventDisableButton = Engine::Ref<Engine::Button>(&ActionButton(
        actions, "DisabledButton", UiStyle::Disabled, UiStyle::DisabledInk, "MapEventAdNotReadyLocaleKey"));
    button->reclaimReward = Engine::Ref<Engine::Button>(
        &ActionButton(actions, "ClaimButton", UiStyle::Success, UiStyle::OnColour, "MapEventClaimLocaleKey"));
    button->HelpButton = Engine::Ref<Engine::Button>(&help);
    // All four start hidden, or they would cover each other before the event's state is known. A
    // further action button belongs in this list as well.
    for (auto* b :
         {&button->eventPlayButton, &button->eventAdsButton, &button->eventDisableButton, &button->reclaimReward})
        (*b)->gameObject()->SetActive(false);
    button->reclaimReward->gameObject()->SetActive(false);

    root->AddComponent<HideLoadingWhenReady>();
}

void BuildReward(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupRewardErasedLevel);
    auto* popup = root->AddComponent<PopupErasedReward>();
    // BuildCard takes the popup component, so it has to be on the root already. The returned panel
    // is the parent of the parts that follow.
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupRewardErasedLevel,
                                                 SceneNames::PopupRewardErasedLevel, 900);
    // Down from the top: the title, the message and the coins won; the button at the foot.
    auto& title = LocalizedLabel(panel, "Title", "PopupErasedRewardTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {800, 90}, 75);
    auto& message = LocalizedLabel(panel, "Message", "PopupErasedRewardMessageLocaleKey", {}, {}, UiStyle::BodySize,
                                   UiStyle::InkSoft);
    FromTop(*message.gameObject(), {760, 120}, 180);
    // The coin covers -198 to -22 across the row and the number's box -10 to 230, which leaves 12
    // between them. A larger coin or a wider number needs new offsets.
    auto& amount = FromTop(Element(panel, "Amount", {}, {}), {520, 200}, 330);
    SpriteImage(Element(amount, "Coin", {-110, 0}, {176, 176}), UiSpriteNames::Coin, Engine::Color::white());
    popup->coinsAmountText = Engine::Ref<Engine::Text>(
        &Label(amount, "Coins", {110, 0}, {240, 120}, UiStyle::TitleSize + 24, UiStyle::Ink, Face::Bold));
    auto& collect = TextButton(panel, "RequestSCButton", {}, UiStyle::PopupButton, UiStyle::Primary,
                               "PopupErasedRewardButtonLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour);
    AtFoot(*collect.gameObject(), UiStyle::PopupButton, 88);
    // No click handler is attached here; the popup component gets the button itself and decides
    // what a press does.
    popup->requestSCButton = Engine::Ref<Engine::Button>(&collect);
}

// An explanation card: the title and the message down from the top, the button at the foot.
template <class Popup>
void BuildExplanation(const std::string& bundle, const std::string& sceneName, const std::string& titleKey,
                      const std::string& messageKey, const std::string& buttonKey) {
    auto* root = Engine::GameObject::Create(sceneName);
    // Popup must be a component that derives from PopupBaseGraphics, because BuildCard and the
    // close handler's reference both treat it as one.
    auto* popup = root->AddComponent<Popup>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, bundle, sceneName, 1000);
    auto& title = LocalizedLabel(panel, "Title", titleKey, {}, {}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {800, 90}, 75);
    auto& message = LocalizedLabel(panel, "Message", messageKey, {}, {}, UiStyle::BodySize, UiStyle::InkSoft);
    FromTop(*message.gameObject(), {780, 520}, 200);
    auto& close = TextButton(panel, "CloseButton", {}, UiStyle::PopupButton, UiStyle::Primary, buttonKey,
                             UiStyle::ButtonSize, UiStyle::OnColour);
    AtFoot(*close.gameObject(), UiStyle::PopupButton, 88);
    // The handler keeps a checked reference instead of a plain pointer, so a click that arrives
    // after the popup is gone does nothing.
    Engine::Ref<Popups::PopupBaseGraphics> ref(popup);
    close.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

// The template argument picks the component that runs the popup; the layout and the closing button
// come from BuildExplanation.
void BuildTutorial(Engine::Scene&) {
    BuildExplanation<Tutorial::UIErasedLevelTutorialPopup>(
        AssetBundleNames::PopupTutorialErasedLevel, SceneNames::PopupTutorialErasedLevel,
        "PopupErasedLevelTutorialTitleLocaleKey", "PopupErasedLevelTutorialMessageLocaleKey",
        "PopupErasedLevelTutorialButtonLocaleKey");
}

// The event button's explanation of the event.
void BuildEventTutorial(Engine::Scene&) {
    BuildExplanation<Tutorial::UIEventTutorialPopup>(
        AssetBundleNames::PopupTutorialEvent, SceneNames::PopupTutorialEvent, "PopupEventTutorialTitleLocaleKey",
        "PopupEventTutorialMessageLocaleKey", "PopupEventTutorialButtonLocaleKey");
}

}  // namespace

// Only hands over the builders; the trees are built when a scene is loaded, so this has to run
// before the first load. The bundle and scene names given here must stay the same as those the
// popup builders pass to BuildCard.
void EraseScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::MapEvent, SceneNames::MapEvent, &BuildMapEvent);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupRewardErasedLevel, SceneNames::PopupRewardErasedLevel,
                                        &BuildReward);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupTutorialErasedLevel,
                                        SceneNames::PopupTutorialErasedLevel, &BuildTutorial);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupTutorialEvent, SceneNames::PopupTutorialEvent,
                                        &BuildEventTutorial);
}

}  // namespace Quintara::Erase
