/*
 * Builds the pause, defeat and powerup-offer popups in code and ties each builder to a bundle and
 * scene name. RegisterScenes only hands over function pointers; a builder then makes a root
 * object, adds its popup component, gets a card panel from PopupScenes and fills it. The panel
 * itself carries a vertical column for the answers, so titles, texts and pictures must be taken
 * out of that column one by one. The builders store references to the buttons and changing texts
 * in the popup component, which is how it reaches them.
 */
#include "puzzle/hud/LevelPopupScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "persistence/dao/PowerupType.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/lives/PopupDefeatedGraphics.h"
#include "puzzle/powerups/PopupPowerupOffer.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/skiplevel/SkipLevelPopupScene.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Nonogram {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;

namespace {

using Art::UiSpriteNames;
using Art::UiStyle;
using Engine::RectAnchors;
using Engine::TextAnchor;

// The card's answers one under the other, the lowest `foot` above the card's bottom edge; hidden
// answers take no room.
void AnswersFromFoot(Engine::GameObject& panel, float foot) {
    // The layout group sits on the panel itself, so a child added to the panel later joins the
    // column unless HangFromTop takes it out. Creation order is the order from top to bottom.
    auto* column = panel.AddComponent<Engine::VerticalLayoutGroup>();
    // The padding is a whole number, so a fraction in `foot` is dropped.
    column->padding.bottom = static_cast<int>(foot);
    column->spacing = UiStyle::Space2;
    // Packing towards the foot means that when an answer is hidden, the ones above it slide down
    // and the ones below stay where they are.
    column->childAlignment = TextAnchor::LowerCenter;
    // With expansion on, the card's spare height would be shared out and the answers would drift
    // apart.
    column->childForceExpandWidth = column->childForceExpandHeight = false;
}

// Takes a title, a text or a picture out of the answers' column and hangs it from the card's top
// edge, its own top `top` below it.
void HangFromTop(Engine::GameObject& object, float top) {
    // Without this the column would place the object again at its next layout pass and undo the
    // pin below.
    object.AddComponent<Engine::LayoutElement>()->ignoreLayout = true;
    auto& place = object.rectTransform;
    // The size is read back from the object, so it must be set before this call. Y grows upwards,
    // hence the minus: `top` 47 puts a 90-unit title between 47 and 137 below the card's edge.
    RectAnchors::Pin(place, TextAnchor::UpperCenter, place.sizeDelta, {0, -top});
}
void HangFromTop(Engine::Text& text, float top) { HangFromTop(*text.gameObject(), top); }

Engine::Button& Primary(Engine::GameObject& panel, const std::string& name, std::string_view glyph,
                        const std::string& key) {
    return GlyphTextButton(panel, name, {}, UiStyle::PopupButton, UiStyle::Primary, glyph, key, UiStyle::ButtonSize,
                           UiStyle::OnColour);
}

// Only the defeat card's leave button passes its own text colour; the size is the same as
// Primary's, so mixed answers line up in one column.
Engine::Button& Secondary(Engine::GameObject& panel, const std::string& name, std::string_view glyph,
                          const std::string& key, Engine::Color textColor = UiStyle::Ink) {
    return GlyphTextButton(panel, name, {}, UiStyle::PopupButton, UiStyle::Secondary, glyph, key, UiStyle::ButtonSize,
                           textColor);
}

void BuildPause(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPause);
    // The component must exist before BuildCard, which takes it along with the root.
    auto* popup = root->AddComponent<PauseGraphics>();
    auto& panel =
        Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupPause, SceneNames::PopupPause, 1110);
    // The title at the top, the five answers stacked up from the foot.
    AnswersFromFoot(panel, 82);
    auto& title = LocalizedLabel(panel, "Title", PauseGraphics::TitleLocaleKey, {}, {760, 90}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    HangFromTop(title, 47);
    popup->titleText = Engine::Ref<Engine::Text>(&title);
    // The five answers are created in the order they appear, resume at the top and home nearest
    // the foot.
    popup->resumeButton = Engine::Ref<Engine::Button>(
        &Primary(panel, "ResumeButton", UiSpriteNames::IconPlay, "PopupPauseResumeButtonLocaleKey"));
    popup->restartButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "RestartButton", UiSpriteNames::IconRestart, "PopupPauseRestartButtonLocaleKey"));
    popup->tutorialButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "TutorialButton", UiSpriteNames::IconHelp, "PopupPauseTutorialButtonLocaleKey"));
    popup->exitButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "ExitButton", UiSpriteNames::IconLevels, "PopupPauseExitButtonLocaleKey"));
    popup->homeButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "HomeButton", UiSpriteNames::IconHome, "PopupPauseHomeButtonLocaleKey"));
}

// The hung parts follow one another without overlap: hearts from 52 to 148, title from 172 to 252,
// message from 268 to 388. Changing one height or offset means checking the next one down.
void BuildDefeat(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupDefeated);
    auto* popup = root->AddComponent<PopupDefeatedGraphics>();
    auto& panel =
        Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupDefeated, SceneNames::PopupDefeated, 1020);
    // From the top the lost hearts side by side, the title and the message; the answers stacked up
    // from the foot, paying to go on (or the video in its place) first.
    AnswersFromFoot(panel, 80);
    auto& hearts = Element(panel, "Hearts", {}, {330, 96});
    HangFromTop(hearts, 52);
    auto* row = hearts.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = UiStyle::Space2;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    // Three hearts of 96 take 288 of the row's 330 units, which leaves 42 for the two gaps between
    // them.
    for (int i = 0; i < 3; ++i) {
        auto& heart = Glyph(hearts, "Heart", UiSpriteNames::LifeEmpty, "\u2665", {}, 96, Engine::Color::white());
        // White leaves the picture in its own colours; when the picture is missing, the heart
        // character is drawn instead and needs a colour of its own.
        SetGlyphColor(heart,
                      Art::UiSprites::Get(UiSpriteNames::LifeEmpty) ? Engine::Color::white() : UiStyle::GridLine);
    }
    HangFromTop(LocalizedLabel(panel, "Title", "PopupDefeatTitleLocaleKey", {}, {800, 80}, UiStyle::TitleSize,
                               UiStyle::Ink, Face::Bold),
                172);
    auto& message = LocalizedLabel(panel, "Message", "PopupDefeatDescriptionLocaleKey", {}, {760, 120},
                                   UiStyle::BodySize, UiStyle::InkSoft);
    HangFromTop(message, 268);
    message.fontSizeMin = 28;

    auto& buy = TextButton(panel, "BuyButton", {}, UiStyle::PopupButton, UiStyle::Primary, "", UiStyle::ButtonSize,
                           UiStyle::OnColour);
    // Label, coin and price share the button's face as separate elements, measured from its
    // middle: the label spans -240 to 80, the coin 108 to 172 and the price 177 to 287. A wider
    // label would run into the coin.
    LocalizedLabel(*buy.gameObject(), "Label", "PopupDefeatContinueButtonLocaleKey", {-80, UiStyle::ButtonFaceLift},
                   {320, 100}, UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold);
    auto& coin = Glyph(*buy.gameObject(), "Coin", UiSpriteNames::Coin, "\u25CF", {140, UiStyle::ButtonFaceLift}, 64,
                       Engine::Color::white());
    if (!Art::UiSprites::Get(UiSpriteNames::Coin)) SetGlyphColor(coin, UiStyle::Gold);
    popup->buttonBuyValueText =
        Engine::Ref<Engine::Text>(&Label(*buy.gameObject(), "Price", {232, UiStyle::ButtonFaceLift}, {110, 80},
                                         UiStyle::CounterSize, UiStyle::OnColour, Face::Bold));
    // Aligned left, the price starts right beside the coin whatever its number of digits, and
    // grows to the right.
    popup->buttonBuyValueText->alignment = Engine::TextAnchor::MiddleLeft;
    popup->buttonBuy = Engine::Ref<Engine::Button>(&buy);

    // This sits directly under the buy button. If buy is hidden, this one keeps its place; if this
    // one is hidden, buy moves down into it.
    popup->buttonWatchAd = Engine::Ref<Engine::Button>(
        &Primary(panel, "WatchAdButton", UiSpriteNames::IconVideo, "PopupDefeatWatchAdButtonLocaleKey"));
    popup->buttonRestart = Engine::Ref<Engine::Button>(
        &Secondary(panel, "RestartButton", UiSpriteNames::IconRestart, "PopupDefeatRestartButtonLocaleKey"));
    popup->buttonLeave = Engine::Ref<Engine::Button>(
        &Secondary(panel, "LeaveButton", UiSpriteNames::IconHome, "PopupDefeatLeaveButtonLocaleKey", UiStyle::Danger));
}

void BuildPowerupOffer(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPowerupOffer);
    auto* popup = root->AddComponent<PopupPowerupOffer>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupPowerupOffer,
                                                 SceneNames::PopupPowerupOffer, 900);
    // From the top the powerup, the title and the message; the two answers stacked up from the foot.
    AnswersFromFoot(panel, 96);
    HangFromTop(LocalizedLabel(panel, "Title", "PopupPowerupOfferTitleLocaleKey", {}, {800, 80}, UiStyle::TitleSize,
                               UiStyle::Ink, Face::Bold),
                228);
    HangFromTop(LocalizedLabel(panel, "Message", "PopupPowerupOfferDescriptionLocaleKey", {}, {720, 120},
                               UiStyle::BodySize, UiStyle::InkSoft),
                324);
    // Hung objects are outside the column, so the picture can be created after the texts and still
    // stand above them: it ends at 212, the title starts at 228.
    HangFromTop(Glyph(panel, "Powerup", UiSpriteNames::PowerupRandomLine, "", {}, 160, Engine::Color::white()), 52);
    // A fresh config is made each time the scene is built, and the popup shares ownership of it.
    // The type, the name key and the picture above all stand for the same powerup, so change them
    // together.
    auto offered = std::make_shared<PowerupConfig>(PowerupType::RandomLine);
    offered->NameLocaleKey = "PowerupRandomLineNameLocaleKey";
    popup->PowerupToActivate = offered;
    popup->ActivateButton = Engine::Ref<Engine::Button>(
        &Primary(panel, "ActivateButton", UiSpriteNames::IconCheck, "PopupPowerupOfferActivateButtonLocaleKey"));
    popup->CloseButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "CloseButton", UiSpriteNames::IconCross, "PopupPowerupOfferCloseButtonLocaleKey"));
}

}  // namespace

// Must run before any of these popups is loaded; LevelHud::Build calls it first. Each pair of
// names here has to match the pair its builder passes to BuildCard.
void LevelPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPause, SceneNames::PopupPause, &BuildPause);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupDefeated, SceneNames::PopupDefeated, &BuildDefeat);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPowerupOffer, SceneNames::PopupPowerupOffer,
                                        &BuildPowerupOffer);
    SkipLevelPopupScene::RegisterScenes();
}

}  // namespace Quintara::Nonogram
