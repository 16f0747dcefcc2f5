/*
 * Builds the event screen and its two popups from positioned elements and hands the builders to
 * the scene manager under their bundle and scene names. The map builder puts a UIErasedLevelButton
 * on the card and fills its refs with the texts, holders and buttons it makes. That component then
 * decides what is visible, so the layout may stack pieces that are not meant to show together. The
 * popup builders attach a popup component in the same way. Labels with a locale key are fixed
 * captions; the score, stars, timer and coin amounts have none because their numbers are written
 * by code.
 */
#include "screens/erase/EventMapScenes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencySoundNames.h"
#include "screens/erase/PopupErasedReward.h"
#include "screens/erase/UIErasedLevelButton.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/menubar/MainMenuBar.h"
#include "screens/paged/UIErasedLevelTutorialPopup.h"
#include "screens/popups/PopupKit.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara::EventMap {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace Popups::PopupKit;

namespace {

using ScreenParts::HideLoadingWhenReady;
using ScreenParts::Plain;
using ScreenParts::Stretch;

// The bar's height also enters the card's lift in BuildMapEvent, so changing it moves the card
// too.
constexpr float kTopBar = 176;
// The step from one picture cell to the next; the squares are drawn 6 smaller, which leaves the
// grid lines visible between them.
constexpr float kCell = 64;

// Hangs the counter from the right end of the bar: the anchor is the bar's right edge, and the
// offset of half the width plus the screen margin keeps the whole 240 wide chip inside that
// margin.
void CoinCounter(Engine::GameObject& bar) {
    constexpr float width = 240;
    auto& content = Element(bar, "CoinCounter", {-(UiStyle::ScreenMargin + width / 2), 0}, {width, 112});
    content.rectTransform.anchorMin = content.rectTransform.anchorMax = {1.0f, 0.5f};
    SpriteImage(content, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(content, "Coin", {-width / 2 + 52, 4}, {80, 80});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& text = Label(content, "Text", {36, 4}, {140, 64}, UiStyle::CounterSize, UiStyle::Ink, true);
    auto* sound = content.AddComponent<Audio::SoundComponent>();
    sound->soundNames = {{Currency::CurrencySoundNames::CounterUpdateSound}};
    sound->additively = true;
    // The holder reaches the icon, the number and the sound through these three fields, so the
    // parts are made first and then linked.
    auto* holder = content.AddComponent<Currency::CurrencyHolderGraphics>();
    holder->CurrencyIcon = &coin;
    holder->currencyText = &text;
    holder->currencyImageSoundComponent = sound;
    // The balance is written while building, so the label has a number without waiting for a coin
    // flight or another update.
    text.text = std::to_string(holder->CurrentValue());
}

// A popup-sized action button with its label; `glyph` (may be empty) sits left of the label.
Engine::Button& ActionButton(Engine::GameObject& parent, const std::string& name, Engine::Color color,
                             Engine::Color ink, const std::string& key, std::string_view glyph = {}) {
    auto& button = SpriteButton(parent, name, {0, 0}, kPopupButton, color);
    // With a glyph the label moves 40 to the right and loses 80 of its width. Its right edge
    // therefore stays 32 inside the button, as without a glyph, and the 80 is freed on the left
    // for the icon. Changing the shift in one place but not the other would break this.
    const float shift = glyph.empty() ? 0 : 40;
    if (!glyph.empty()) SpriteImage(Element(*button.gameObject(), "Glyph", {-170, kFaceLift}, {72, 72}), glyph, ink);
    Localized(Label(*button.gameObject(), "Label", {shift, kFaceLift},
                    {kPopupButton.x - 64 - 2 * shift, kPopupButton.y - 48}, UiStyle::ButtonSize, ink, true),
              key);
    return button;
}

void BuildMapEvent(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(SceneNames::MapEvent);
    root->AddComponent<Engine::Canvas>();
    auto& background = Element(*root, "Background", {0, 0}, {0, 0});
    Stretch(background);
    Plain(background, UiStyle::Background);

    // The bar: the help button, the event's name and the player's coins.
    auto& bar = Element(*root, "TopBar", {0, -kTopBar / 2}, {0, kTopBar});
    // Anchoring to both top corners makes the bar as wide as the canvas, so its own width is 0.
    // The offset of half its height, 88 down, brings its upper edge level with the top of the
    // screen.
    bar.rectTransform.anchorMin = {0, 1};
    bar.rectTransform.anchorMax = {1, 1};
    Plain(bar, UiStyle::Board);
    Localized(Label(bar, "Title", {0, 0}, {520, 90}, UiStyle::TitleSize, UiStyle::Ink, true), "MapEventTitleLocaleKey");
    auto& help = SpriteButton(bar, "HelpButton", {UiStyle::ScreenMargin + 64, 0}, {128, 128}, UiStyle::Accent);
    // The button keeps its distance from the left edge on every screen width: the margin plus 64,
    // half of its 128.
    help.gameObject()->rectTransform.anchorMin = help.gameObject()->rectTransform.anchorMax = {0.0f, 0.5f};
    SpriteImage(Element(*help.gameObject(), "Glyph", {0, kFaceLift}, {72, 72}), UiSpriteNames::IconHelp,
                UiStyle::OnColour);
    CoinCounter(bar);

    // The event's card between the bar and the menu bar.
    const float lift = (MenuBar::MainMenuBar::Height - kTopBar) / 2;
    // The lift is the middle of the space left between the two bars, measured from the middle of
    // the screen. If both bars were 176 high it would be 0; a menu bar of 276 would raise the card
    // by 50.
    auto& card = Element(*root, "EventCard", {0, lift}, {kPopupWidth, 1320});
    card.rectTransform.anchorMin = card.rectTransform.anchorMax = {0.5f, 0.5f};
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board);
    // The component goes on the card before the card's content exists, and its refs are filled
    // below as each part is made. It skips empty refs, so a part that is not linked here simply
    // stays unmanaged.
    auto* button = card.AddComponent<UIErasedLevelButton>();

    // The picture coming out of a painted board: the cells still to erase, the erased ones.
    const int n = 7;
    // The board is 7 x 64 + 16 = 464 wide, a little more than its cells, so a rim shows around
    // them. The size 7 must match the rows and columns of PictureRows.
    auto& picture = Element(card, "Picture", {0, 380}, {n * kCell + 16, n * kCell + 16});
    // Every image in this list turns grey while the event is locked. The board, its 49 cells and
    // the score's coin are added, 51 in all.
    button->grayableImages.push_back(
        Engine::Ref<Engine::Image>(&SpriteImage(picture, UiSpriteNames::Chip, UiStyle::GridLine)));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const char c = EventMapScenes::PictureRows[y][x];
            // The grid is centred on the picture: x = 0, y = 0 lands at (-192, 192) and x = 3, y =
            // 3 at (0, 0). Rows are read from the top while positions grow upwards, hence the
            // minus before y.
            auto& cell = Element(picture, "Cell", {(x - (n - 1) / 2.0f) * kCell, ((n - 1) / 2.0f - y) * kCell},
                                 {kCell - 6, kCell - 6});
            // Anything other than '#' or '+' counts as erased and takes the colour of the card
            // itself, so those cells look like holes in the picture.
            const Engine::Color color = c == '#' ? UiStyle::Heart : c == '+' ? UiStyle::PaintedCell : UiStyle::Board;
            button->grayableImages.push_back(Engine::Ref<Engine::Image>(&Plain(cell, color)));
        }

    Localized(Label(card, "Title", {0, 72}, {800, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              "MapEventHeadingLocaleKey");
    Localized(Label(card, "Description", {0, -40}, {780, 140}, UiStyle::BodySize, UiStyle::InkSoft, false),
              "MapEventDescriptionLocaleKey");

    // The score against the target.
    auto& score = Element(card, "ScoreHolder", {0, -176}, {560, 104});
    SpriteImage(score, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(score, "Coin", {-220, 4}, {72, 72});
    button->grayableImages.push_back(
        Engine::Ref<Engine::Image>(&SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white())));
    Localized(Label(score, "Caption", {-60, 4}, {220, 64}, UiStyle::BodySize, UiStyle::InkSoft, false),
              "MapEventPointsLocaleKey");
    // No text is set here; UpdateScore writes it as score/target, and hides the whole holder once
    // the target is reached.
    button->currentScore = Engine::Ref<Engine::Text>(
        &Label(score, "Score", {150, 4}, {220, 64}, UiStyle::CounterSize, UiStyle::Ink, true));
    button->scoreHolder = Engine::Ref<Engine::GameObject>(&score);

    // The locked block: the lock, a star and the stars needed, and what to do.
    auto& locked = Element(card, "StartBlock", {0, -340}, {800, 200});
    SpriteImage(Element(locked, "Lock", {-90, 44}, {80, 80}), UiSpriteNames::IconLock, UiStyle::LockedInk);
    SpriteImage(Element(locked, "Star", {-6, 44}, {64, 64}), UiSpriteNames::Star, Engine::Color::white());
    button->starsToUnlockText = Engine::Ref<Engine::Text>(
        &Label(locked, "Stars", {80, 46}, {120, 64}, UiStyle::CounterSize, UiStyle::Ink, true));
    Localized(Label(locked, "Hint", {0, -48}, {780, 96}, UiStyle::CaptionSize, UiStyle::InkSoft, false),
              "MapEventLockedLocaleKey");
    // Visible only while the event is locked; UpdateUI switches it against the timer holder.
    button->startBlock = Engine::Ref<Engine::GameObject>(&locked);

    // The count-down to the week's reset.
    auto& timer = Element(card, "TimerHolder", {0, -284}, {780, 64});
    Localized(Label(timer, "Caption", {-130, 0}, {420, 60}, UiStyle::CaptionSize, UiStyle::InkSoft, false),
              "MapEventResetsInLocaleKey");
    button->timerText = Engine::Ref<Engine::Text>(
        &Label(timer, "Timer", {190, 0}, {300, 60}, UiStyle::CounterSize, UiStyle::Ink, true));
    // The timer covers -252 to -316 on the card, inside the locked block's -240 to -440. The two
    // can share this space because UpdateUI shows one exactly when it hides the other.
    button->timerHolder = Engine::Ref<Engine::GameObject>(&timer);

    // One action at a time, in the same place.
    auto& actions = Element(card, "Actions", {0, -470}, kPopupButton);
    // Play and ads buttons carry the same words and differ in the glyph, since both lead to a
    // level, one directly and one through a video.
    button->eventPlayButton = Engine::Ref<Engine::Button>(&ActionButton(
        actions, "PlayButton", UiStyle::Primary, UiStyle::OnColour, "MapEventPlayLocaleKey", UiSpriteNames::IconPlay));
    button->eventAdsButton = Engine::Ref<Engine::Button>(&ActionButton(
        actions, "AdsButton", UiStyle::Primary, UiStyle::OnColour, "MapEventPlayLocaleKey", UiSpriteNames::IconVideo));
    // This one only looks disabled. It stays clickable, because a click on it tells the player
    // that no ad is ready.
    button->eventDisableButton = Engine::Ref<Engine::Button>(&ActionButton(
        actions, "DisabledButton", UiStyle::Disabled, UiStyle::DisabledInk, "MapEventAdNotReadyLocaleKey"));
    button->reclaimReward = Engine::Ref<Engine::Button>(
        &ActionButton(actions, "ClaimButton", UiStyle::Success, UiStyle::OnColour, "MapEventClaimLocaleKey"));
    // The help button sits in the top bar, outside the card, but the card's component handles its
    // click.
    button->HelpButton = Engine::Ref<Engine::Button>(&help);
    // All four lie on top of each other at the centre of the same holder, so they start hidden and
    // wait for SetPlayButton to pick one.
    for (auto* b :
         {&button->eventPlayButton, &button->eventAdsButton, &button->eventDisableButton, &button->reclaimReward})
        (*b)->gameObject()->SetActive(false);
    button->reclaimReward->gameObject()->SetActive(false);

    root->AddComponent<HideLoadingWhenReady>();
}

// The root comes from GameObject::Create rather than from the scene, and the popup component is
// added before Card because Card takes it as an argument.
void BuildReward(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupRewardErasedLevel);
    auto* popup = root->AddComponent<PopupErasedReward>();
    auto& panel = Card(*root, *popup, AssetBundleNames::PopupRewardErasedLevel, SceneNames::PopupRewardErasedLevel);
    // Set after Card so that this height replaces whatever size the panel came with.
    panel.rectTransform.sizeDelta = {kPopupWidth, 900};
    Localized(Label(panel, "Title", {0, 330}, {800, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              "PopupErasedRewardTitleLocaleKey");
    Localized(Label(panel, "Message", {0, 210}, {760, 120}, UiStyle::BodySize, UiStyle::InkSoft, false),
              "PopupErasedRewardMessageLocaleKey");
    auto& amount = Element(panel, "Amount", {0, 20}, {520, 200});
    SpriteImage(Element(amount, "Coin", {-110, 0}, {176, 176}), UiSpriteNames::Coin, Engine::Color::white());
    popup->coinsAmountText = Engine::Ref<Engine::Text>(
        &Label(amount, "Coins", {110, 0}, {240, 120}, UiStyle::TitleSize + 24, UiStyle::Ink, true));
    auto& collect = SpriteButton(panel, "RequestSCButton", {0, -282}, kPopupButton, UiStyle::Primary);
    Localized(Label(*collect.gameObject(), "Label", {0, kFaceLift}, {kPopupButton.x - 64, kPopupButton.y - 48},
                    UiStyle::ButtonSize, UiStyle::OnColour, true),
              "PopupErasedRewardButtonLocaleKey");
    // No click listener is added here: PopupErasedReward::OnAwake subscribes to the button and
    // fills in the amount, so both refs must be set before it runs.
    popup->requestSCButton = Engine::Ref<Engine::Button>(&collect);
}

void BuildTutorial(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupTutorialErasedLevel);
    auto* popup = root->AddComponent<Tutorial::UIErasedLevelTutorialPopup>();
    auto& panel = Card(*root, *popup, AssetBundleNames::PopupTutorialErasedLevel, SceneNames::PopupTutorialErasedLevel);
    panel.rectTransform.sizeDelta = {kPopupWidth, 1000};
    Localized(Label(panel, "Title", {0, 380}, {800, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              "PopupErasedLevelTutorialTitleLocaleKey");
    Localized(Label(panel, "Message", {0, 40}, {780, 520}, UiStyle::BodySize, UiStyle::InkSoft, false),
              "PopupErasedLevelTutorialMessageLocaleKey");
    auto& close = SpriteButton(panel, "CloseButton", {0, -332}, kPopupButton, UiStyle::Primary);
    Localized(Label(*close.gameObject(), "Label", {0, kFaceLift}, {kPopupButton.x - 64, kPopupButton.y - 48},
                    UiStyle::ButtonSize, UiStyle::OnColour, true),
              "PopupErasedLevelTutorialButtonLocaleKey");
    // The close button is wired here, unlike the reward popup's. The listener holds a Ref and
    // tests it, so a click that arrives after the popup is gone does nothing.
    Engine::Ref<Popups::PopupBaseGraphics> ref(popup);
    close.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

}  // namespace

// Each pair of names is the key by which a scene is found later. The reward pair is also used by
// OnReclaimReward to load the popup and by PopupErasedReward to fetch its arguments, so it has to
// stay the same in all of them.
void EventMapScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::MapEvent, SceneNames::MapEvent, &BuildMapEvent);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupRewardErasedLevel, SceneNames::PopupRewardErasedLevel,
                                        &BuildReward);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupTutorialErasedLevel,
                                        SceneNames::PopupTutorialErasedLevel, &BuildTutorial);
}

}  // namespace Quintara::EventMap
