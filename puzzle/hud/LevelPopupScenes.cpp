#include "puzzle/hud/LevelPopupScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "persistence/dao/PowerupType.h"
#include "puzzle/hud/HudStyle.h"
#include "puzzle/hud/HudWidgets.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/lives/PopupDefeatedGraphics.h"
#include "puzzle/powerups/PopupPowerupOffer.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Nonogram {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace HudWidgets;

namespace {

constexpr Engine::Vector2 kCentre{0.5f, 0.5f};
constexpr Engine::Vector2 kWideButton{640, 132};

Engine::Button& Primary(Engine::GameObject& panel, const std::string& name, float y, const std::string& key) {
    return TextButton(panel, name, kCentre, {0, y}, kWideButton, HudStyle::Accent, key, "", HudStyle::BodySize,
                      HudStyle::AccentText);
}

Engine::Button& Secondary(Engine::GameObject& panel, const std::string& name, float y, const std::string& key) {
    return TextButton(panel, name, kCentre, {0, y}, kWideButton, HudStyle::Button, key, "", HudStyle::BodySize,
                      HudStyle::Ink);
}

Engine::GameObject& Frame(Engine::GameObject& root, Popups::PopupBaseGraphics& popup, const std::string& bundle,
                          const std::string& scene, Engine::Vector2 panelSize) {
    auto& panel = Popups::PopupScenes::BuildFrame(root, popup, bundle, scene);
    panel.rectTransform.sizeDelta = panelSize;
    if (auto* image = panel.GetComponent<Engine::Image>()) image->color = HudStyle::Panel;
    return panel;
}

void BuildPause(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPause);
    auto* popup = root->AddComponent<PauseGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupPause, SceneNames::PopupPause, {900, 1060});
    popup->titleText = Engine::Ref<Engine::Text>(
        &LocalizedLabel(panel, "Title", PauseGraphics::TitleLocaleKey, {0, 403}, {760, 110}, 64, HudStyle::Ink));
    popup->resumeButton =
        Engine::Ref<Engine::Button>(&Primary(panel, "ResumeButton", 228, "PopupPauseResumeButtonLocaleKey"));
    popup->restartButton =
        Engine::Ref<Engine::Button>(&Secondary(panel, "RestartButton", 73, "PopupPauseRestartButtonLocaleKey"));
    popup->tutorialButton =
        Engine::Ref<Engine::Button>(&Secondary(panel, "TutorialButton", -82, "PopupPauseTutorialButtonLocaleKey"));
    popup->exitButton =
        Engine::Ref<Engine::Button>(&Secondary(panel, "ExitButton", -237, "PopupPauseExitButtonLocaleKey"));
    popup->homeButton =
        Engine::Ref<Engine::Button>(&Secondary(panel, "HomeButton", -392, "PopupPauseHomeButtonLocaleKey"));
}

void BuildDefeat(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupDefeated);
    auto* popup = root->AddComponent<PopupDefeatedGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupDefeated, SceneNames::PopupDefeated, {900, 1000});
    auto& hearts = Label(panel, "Hearts", {0, 378}, {400, 110}, 96, HudStyle::LifeLost);
    hearts.text = "\u2665 \u2665 \u2665";
    LocalizedLabel(panel, "Title", "PopupDefeatTitleLocaleKey", {0, 258}, {780, 100}, 60, HudStyle::Ink);
    auto& message = LocalizedLabel(panel, "Message", "PopupDefeatDescriptionLocaleKey", {0, 128}, {760, 150},
                                   HudStyle::SmallSize + 2, HudStyle::InkSoft);
    message.fontSizeMin = 26;

    auto& buyObject = Element(panel, "BuyButton", kCentre, {0, -42}, {640, 140});
    Fill(buyObject, HudStyle::Positive, true);
    auto& buy = *buyObject.AddComponent<Engine::Button>();
    LocalizedLabel(*buy.gameObject(), "Label", "PopupDefeatContinueButtonLocaleKey", {-80, 0}, {400, 110},
                   HudStyle::BodySize, HudStyle::AccentText);
    Label(*buy.gameObject(), "Coin", {170, 0}, {70, 80}, 64, HudStyle::Coin).text = "\u25CF";
    popup->buttonBuyValueText = Engine::Ref<Engine::Text>(
        &Label(*buy.gameObject(), "Price", {270, 0}, {110, 80}, HudStyle::BodySize, HudStyle::AccentText));
    popup->buttonBuyValueText->alignment = Engine::TextAnchor::MiddleLeft;
    popup->buttonBuy = Engine::Ref<Engine::Button>(&buy);

    auto& ad = TextButton(panel, "WatchAdButton", kCentre, {0, -42}, {640, 140}, HudStyle::Positive,
                          "PopupDefeatWatchAdButtonLocaleKey", "", HudStyle::BodySize, HudStyle::AccentText);
    popup->buttonWatchAd = Engine::Ref<Engine::Button>(&ad);
    popup->buttonRestart =
        Engine::Ref<Engine::Button>(&Secondary(panel, "RestartButton", -212, "PopupDefeatRestartButtonLocaleKey"));
    popup->buttonLeave =
        Engine::Ref<Engine::Button>(&Secondary(panel, "LeaveButton", -367, "PopupDefeatLeaveButtonLocaleKey"));
}

void BuildPowerupOffer(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPowerupOffer);
    auto* popup = root->AddComponent<PopupPowerupOffer>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupPowerupOffer, SceneNames::PopupPowerupOffer, {900, 860});
    LocalizedLabel(panel, "Title", "PopupPowerupOfferTitleLocaleKey", {0, 310}, {780, 100}, 60, HudStyle::Ink);
    LocalizedLabel(panel, "Message", "PopupPowerupOfferDescriptionLocaleKey", {0, 160}, {760, 160},
                   HudStyle::SmallSize + 2, HudStyle::InkSoft);
    auto offered = std::make_shared<PowerupConfig>(PowerupType::RandomLine);
    offered->NameLocaleKey = "PowerupRandomLineNameLocaleKey";
    popup->PowerupToActivate = offered;
    popup->ActivateButton =
        Engine::Ref<Engine::Button>(&Primary(panel, "ActivateButton", -60, "PopupPowerupOfferActivateButtonLocaleKey"));
    popup->CloseButton =
        Engine::Ref<Engine::Button>(&Secondary(panel, "CloseButton", -220, "PopupPowerupOfferCloseButtonLocaleKey"));
}

}  // namespace

void LevelPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPause, SceneNames::PopupPause, &BuildPause);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupDefeated, SceneNames::PopupDefeated, &BuildDefeat);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPowerupOffer, SceneNames::PopupPowerupOffer,
                                        &BuildPowerupOffer);
}

}  // namespace Quintara::Nonogram
