#include "puzzle/hud/LevelPopupScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "persistence/dao/PowerupType.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/hud/HudStyle.h"
#include "puzzle/hud/HudWidgets.h"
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
using namespace HudWidgets;

namespace {

using Art::UiSpriteNames;
using Art::UiStyle;

constexpr Engine::Vector2 kCentre{0.5f, 0.5f};
constexpr Engine::Vector2 kPopupButton{HudStyle::PopupButtonWidth, HudStyle::PopupButtonHeight};

Engine::Button& Primary(Engine::GameObject& panel, const std::string& name, float y, std::string_view glyph,
                        const std::string& key) {
    return GlyphTextButton(panel, name, kCentre, {0, y}, kPopupButton, HudStyle::Primary, glyph, key,
                           UiStyle::ButtonSize, HudStyle::OnColour);
}

Engine::Button& Secondary(Engine::GameObject& panel, const std::string& name, float y, std::string_view glyph,
                          const std::string& key, Engine::Color textColor = HudStyle::Ink) {
    return GlyphTextButton(panel, name, kCentre, {0, y}, kPopupButton, HudStyle::Secondary, glyph, key,
                           UiStyle::ButtonSize, textColor);
}

// The popup base's frame in the game's look: the dim over the level and a white card.
Engine::GameObject& Frame(Engine::GameObject& root, Popups::PopupBaseGraphics& popup, const std::string& bundle,
                          const std::string& scene, float height) {
    auto& panel = Popups::PopupScenes::BuildFrame(root, popup, bundle, scene);
    panel.rectTransform.sizeDelta = {HudStyle::PopupWidth, height};
    if (auto* backdrop = root.FindChild("Backdrop")) {
        if (auto* image = backdrop->GetComponent<Engine::Image>()) image->color = HudStyle::Backdrop;
    }
    if (auto* image = panel.GetComponent<Engine::Image>()) {
        image->color = HudStyle::Panel;
        image->sprite = Art::UiSprites::Get(UiSpriteNames::Panel);
        if (image->sprite) image->type = Engine::Image::Type::Sliced;
    }
    return panel;
}

void BuildPause(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPause);
    auto* popup = root->AddComponent<PauseGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupPause, SceneNames::PopupPause, 1110);
    popup->titleText =
        Engine::Ref<Engine::Text>(&LocalizedLabel(panel, "Title", PauseGraphics::TitleLocaleKey, {0, 463}, {760, 90},
                                                  UiStyle::TitleSize, HudStyle::Ink, Face::Bold));
    popup->resumeButton = Engine::Ref<Engine::Button>(
        &Primary(panel, "ResumeButton", 311, UiSpriteNames::IconPlay, "PopupPauseResumeButtonLocaleKey"));
    popup->restartButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "RestartButton", 135, UiSpriteNames::IconRestart, "PopupPauseRestartButtonLocaleKey"));
    popup->tutorialButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "TutorialButton", -41, UiSpriteNames::IconHelp, "PopupPauseTutorialButtonLocaleKey"));
    popup->exitButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "ExitButton", -217, UiSpriteNames::IconLevels, "PopupPauseExitButtonLocaleKey"));
    popup->homeButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "HomeButton", -393, UiSpriteNames::IconHome, "PopupPauseHomeButtonLocaleKey"));
}

void BuildDefeat(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupDefeated);
    auto* popup = root->AddComponent<PopupDefeatedGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupDefeated, SceneNames::PopupDefeated, 1020);
    auto& hearts = Element(panel, "Hearts", kCentre, {0, 410}, {330, 96});
    for (int i = 0; i < 3; ++i) {
        auto& heart = Glyph(hearts, "Heart", UiSpriteNames::LifeEmpty, "\u2665", {(i - 1) * 112.0f, 0}, 96,
                            Engine::Color::white());
        SetGlyphColor(heart,
                      Art::UiSprites::Get(UiSpriteNames::LifeEmpty) ? Engine::Color::white() : HudStyle::BarEdge);
    }
    LocalizedLabel(panel, "Title", "PopupDefeatTitleLocaleKey", {0, 298}, {800, 80}, UiStyle::TitleSize, HudStyle::Ink,
                   Face::Bold);
    auto& message = LocalizedLabel(panel, "Message", "PopupDefeatDescriptionLocaleKey", {0, 182}, {760, 120},
                                   UiStyle::BodySize, HudStyle::InkSoft);
    message.fontSizeMin = 28;

    auto& buy = TextButton(panel, "BuyButton", kCentre, {0, 2}, kPopupButton, HudStyle::Primary, "",
                           UiStyle::ButtonSize, HudStyle::OnColour);
    LocalizedLabel(*buy.gameObject(), "Label", "PopupDefeatContinueButtonLocaleKey", {-80, 12}, {320, 100},
                   UiStyle::ButtonSize, HudStyle::OnColour, Face::Bold);
    auto& coin = Glyph(*buy.gameObject(), "Coin", UiSpriteNames::Coin, "\u25CF", {140, 12}, 64, Engine::Color::white());
    if (!Art::UiSprites::Get(UiSpriteNames::Coin)) SetGlyphColor(coin, HudStyle::Coin);
    popup->buttonBuyValueText = Engine::Ref<Engine::Text>(
        &Label(*buy.gameObject(), "Price", {232, 12}, {110, 80}, UiStyle::CounterSize, HudStyle::OnColour, Face::Bold));
    popup->buttonBuyValueText->alignment = Engine::TextAnchor::MiddleLeft;
    popup->buttonBuy = Engine::Ref<Engine::Button>(&buy);

    popup->buttonWatchAd = Engine::Ref<Engine::Button>(
        &Primary(panel, "WatchAdButton", 2, UiSpriteNames::IconVideo, "PopupDefeatWatchAdButtonLocaleKey"));
    popup->buttonRestart = Engine::Ref<Engine::Button>(
        &Secondary(panel, "RestartButton", -174, UiSpriteNames::IconRestart, "PopupDefeatRestartButtonLocaleKey"));
    popup->buttonLeave = Engine::Ref<Engine::Button>(&Secondary(panel, "LeaveButton", -350, UiSpriteNames::IconHome,
                                                                "PopupDefeatLeaveButtonLocaleKey", HudStyle::Danger));
}

void BuildPowerupOffer(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPowerupOffer);
    auto* popup = root->AddComponent<PopupPowerupOffer>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupPowerupOffer, SceneNames::PopupPowerupOffer, 900);
    LocalizedLabel(panel, "Title", "PopupPowerupOfferTitleLocaleKey", {0, 182}, {800, 80}, UiStyle::TitleSize,
                   HudStyle::Ink, Face::Bold);
    LocalizedLabel(panel, "Message", "PopupPowerupOfferDescriptionLocaleKey", {0, 66}, {720, 120}, UiStyle::BodySize,
                   HudStyle::InkSoft);
    Glyph(panel, "Powerup", UiSpriteNames::PowerupRandomLine, "", {0, 318}, 160, Engine::Color::white());
    auto offered = std::make_shared<PowerupConfig>(PowerupType::RandomLine);
    offered->NameLocaleKey = "PowerupRandomLineNameLocaleKey";
    popup->PowerupToActivate = offered;
    popup->ActivateButton = Engine::Ref<Engine::Button>(
        &Primary(panel, "ActivateButton", -98, UiSpriteNames::IconCheck, "PopupPowerupOfferActivateButtonLocaleKey"));
    popup->CloseButton = Engine::Ref<Engine::Button>(
        &Secondary(panel, "CloseButton", -274, UiSpriteNames::IconCross, "PopupPowerupOfferCloseButtonLocaleKey"));
}

}  // namespace

void LevelPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPause, SceneNames::PopupPause, &BuildPause);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupDefeated, SceneNames::PopupDefeated, &BuildDefeat);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPowerupOffer, SceneNames::PopupPowerupOffer,
                                        &BuildPowerupOffer);
    SkipLevelPopupScene::RegisterScenes();
}

}  // namespace Quintara::Nonogram
