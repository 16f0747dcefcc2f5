#include "screens/popups/FeedbackPopupScenes.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/localization/TextLocalize.h"
#include "screens/popups/PopupKit.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupVipDailyRewardGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Popups {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {

using namespace PopupKit;

// The popup base's frame in the game's look: the dim and a white card.
Engine::GameObject& Frame(Engine::GameObject& root, PopupBaseGraphics& popup, const std::string& bundle,
                          const std::string& scene, float height) {
    auto& panel = Card(root, popup, bundle, scene);
    panel.rectTransform.sizeDelta = {kPopupWidth, height};
    return panel;
}

// The one primary button that closes the popup.
void CloseButton(Engine::GameObject& panel, PopupBaseGraphics& popup, float y, const std::string& key) {
    auto& button = SpriteButton(panel, "CloseButton", {0, y}, kPopupButton, UiStyle::Primary);
    Localized(Label(*button.gameObject(), "Label", {0, kFaceLift}, {kPopupButton.x - 64, kPopupButton.y - 48},
                    UiStyle::ButtonSize, UiStyle::OnColour, true),
              key);
    Engine::Ref<PopupBaseGraphics> ref(&popup);
    button.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

void BuildPurchaseSuccess(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPurchaseSuccess);
    auto* popup = root->AddComponent<PopupPurchaseSuccessGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess, 900);
    // The header: a raised badge in the colour of what was bought, a check on it.
    auto& header = Element(panel, "Header", {0, 262}, {208, 208});
    popup->HeaderImage = Engine::Ref<Engine::Image>(&SpriteImage(header, UiSpriteNames::Button, UiStyle::Success));
    auto& check = Element(header, "Check", {0, kFaceLift}, {120, 120});
    SpriteImage(check, UiSpriteNames::IconCheck, UiStyle::OnColour);
    Localized(Label(panel, "Title", {0, 88}, {800, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              "PopupPurchaseSuccessTitleLocaleKey");
    auto& message = Label(panel, "Message", {0, -56}, {760, 170}, UiStyle::BodySize, UiStyle::InkSoft, false);
    popup->messageText = Engine::Ref<Engine::Text>(&message);
    CloseButton(panel, *popup, -282, "PopupPurchaseSuccessButtonLocaleKey");
}

void BuildVipEarnedCoins(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupVipEarnedCoins);
    auto* popup = root->AddComponent<PopupVipDailyRewardGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupVipEarnedCoins, SceneNames::PopupVipEarnedCoins, 820);
    auto& coin = Element(panel, "Coin", {0, 220}, {224, 224});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& title = Label(panel, "Title", {0, 24}, {800, 190}, UiStyle::HeadingSize, UiStyle::Ink, true);
    popup->titleLabel = Engine::Ref<OstrelLocalization::UI::TextLocalize>(
        &Localized(title, PopupVipDailyRewardGraphics::TitleLocaleKey));
    CloseButton(panel, *popup, -242, "PopupVipEarnedCoinsButtonLocaleKey");
}

}  // namespace

void FeedbackPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess,
                                        &BuildPurchaseSuccess);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupVipEarnedCoins, SceneNames::PopupVipEarnedCoins,
                                        &BuildVipEarnedCoins);
}

}  // namespace Quintara::Popups
