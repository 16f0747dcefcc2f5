/*
 * Lays out the buy-pack popup in code and hands its parts to the UIBuyPackPopup component, which
 * fills them with the package's data. Registration gives the scene manager the builder and the
 * map's package buttons the function that opens the popup. It has to run before the first of those
 * buttons is used.
 */
#include "screens/buypack/BuyPackPopupScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/buypack/UIBuyPackPopup.h"
#include "screens/map/ActivePackageMapButtonGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::BuyPack {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;

namespace {

// Positions count from the card's centre, so the upper edge lies at 560: the name sits at 560 -
// 200 = 360 and the buy button at -560 + 150 = -410.
constexpr float kPopupHeight = 1120;

void BuildBuyPack(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupBuyPack);
    auto* popup = root->AddComponent<UIBuyPackPopup>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupBuyPack,
                                                 SceneNames::PopupBuyPack, kPopupHeight);
    const float top = kPopupHeight / 2;

    popup->closeButton = Engine::Ref<Engine::Button>(&CloseButton(panel));
    auto& name = Label(panel, "PackName", {0, top - 200}, {640, 100}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    // The key stays empty until UpdateUI sets the package's title key.
    popup->packNameTextLocalize = Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(name, ""));
    auto& icon = Element(panel, "PackIcon", {0, 90}, {320, 320});
    // The lock is the picture shown until UpdateUI finds an icon, and it stays when the package
    // has none that can be decoded.
    auto& iconImage = SpriteImage(icon, UiSpriteNames::IconLock, UiStyle::LockedInk);
    iconImage.preserveAspect = true;
    popup->packIcon = Engine::Ref<Engine::Image>(&iconImage);
    auto& description = Label(panel, "PackDescription", {0, -166}, {780, 140}, UiStyle::BodySize, UiStyle::InkSoft);
    popup->packDescTextLocalize = Engine::Ref<OstrelLocalization::UI::TextLocalize>(
        &Localized(description, UIBuyPackPopup::DescriptionLocaleKey));

    // The buy button: the price beside a coin.
    auto& buy = SpriteButton(panel, "BuyButton", {0, -top + 150}, UiStyle::PopupButton, UiStyle::Primary);
    popup->buyButton = Engine::Ref<Engine::Button>(&buy);
    // Coin and price are children of the button and move with it; both use the same lift to sit
    // level on its face.
    auto& coin = Element(*buy.gameObject(), "Coin", {-90, UiStyle::ButtonFaceLift}, {88, 88});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& price = Label(*buy.gameObject(), "Price", {50, UiStyle::ButtonFaceLift}, {200, 100}, UiStyle::ButtonSize,
                        UiStyle::OnColour, Face::Bold);
    price.alignment = Engine::TextAnchor::MiddleLeft;
    popup->priceText = Engine::Ref<Engine::Text>(&price);
}

}  // namespace

void BuyPackPopupScene::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupBuyPack, SceneNames::PopupBuyPack, &BuildBuyPack);
    // The map's package buttons open this popup for a package they sell.
    Map::ActivePackageMapButtonGraphics::SetBuyPackPopupOpener(&UIBuyPackPopup::Open);
}

}  // namespace Quintara::BuyPack
