/*
 * Builds the expert purchase popup in code and registers the builder under its bundle and scene
 * names. The builder creates the root with its ExpertPurchasePopup, lays the card's elements out
 * and stores the ones the popup changes or listens to in its fields. Texts and visibility that
 * depend on the configuration are left to the popup itself.
 */
#include "screens/map/ExpertPurchasePopupScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/map/ExpertPurchasePopup.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Map {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;

namespace {

constexpr float kPopupHeight = 1040;

void BuildExpertPurchase(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupExpertPurchase);
    auto* popup = root->AddComponent<ExpertPurchasePopup>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupExpertPurchase,
                                                 SceneNames::PopupExpertPurchase, kPopupHeight);
    // Half the height, 520, used to place elements relative to the card's edges: the title lies at
    // 520 - 200 = 320 and the purchase button at -520 + 150 = -370.
    const float top = kPopupHeight / 2;
    popup->closeButton = &CloseButton(panel);
    LocalizedLabel(panel, "Title", "PopupExpertPurchaseTitleLocaleKey", {0, top - 200}, {640, 100}, UiStyle::TitleSize,
                   UiStyle::Ink, Face::Bold);
    auto& star = Element(panel, "Star", {0, 110}, {240, 240});
    // The star keeps its sprite's proportions inside the square of 240 instead of being stretched
    // to it.
    SpriteImage(star, UiSpriteNames::Star, UiStyle::Gold).preserveAspect = true;

    // One of the two descriptions shows: stars unlock it too, or they do not (the threshold named).
    auto& enough = Element(panel, "OfferDescriptionEnoughStars", {0, -120}, {780, 160});
    LocalizedLabel(enough, "Text", "PopupExpertPurchaseEnoughStarsLocaleKey", {0, 0}, {780, 160}, UiStyle::BodySize,
                   UiStyle::InkSoft);
    popup->offerDescriptionEnoughStars = &enough;
    // Takes the same place and size as the other description, so the two would overlap if
    // ShowOffer ever showed both.
    auto& notEnough = Element(panel, "OfferDescriptionNotEnoughStars", {0, -120}, {780, 160});
    auto& notEnoughText = Label(notEnough, "Text", {0, 0}, {780, 160}, UiStyle::BodySize, UiStyle::InkSoft);
    // This text needs a value at run time, so the popup keeps its TextLocalize; the other
    // description is fixed and needs only its parent object to be switched.
    popup->offerDescriptionNotEnoughStarsText = &Localized(notEnoughText, ExpertPurchasePopup::NotEnoughStarsLocaleKey);
    popup->offerDescriptionNotEnoughStars = &notEnough;

    // The purchase button: the price beside a coin.
    auto& buy = SpriteButton(panel, "PurchaseButton", {0, -top + 150}, UiStyle::PopupButton, UiStyle::Primary);
    popup->purchaseButton = &buy;
    auto& coin = Element(*buy.gameObject(), "Coin", {-90, UiStyle::ButtonFaceLift}, {88, 88});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& price = Label(*buy.gameObject(), "Price", {50, UiStyle::ButtonFaceLift}, {200, 100}, UiStyle::ButtonSize,
                        UiStyle::OnColour, Face::Bold);
    // Left alignment starts the number beside the coin whatever its length; centred in the wide
    // label, a short price would stand away from it.
    price.alignment = Engine::TextAnchor::MiddleLeft;
    popup->priceText = &price;
}

}  // namespace

// Uses the same pair of names that ExpertPurchasePopup::Open loads, so it has to run before the
// popup is first opened.
void ExpertPurchasePopupScene::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupExpertPurchase, SceneNames::PopupExpertPurchase,
                                        &BuildExpertPurchase);
}

}  // namespace Quintara::Map
