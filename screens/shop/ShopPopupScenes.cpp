#include "screens/shop/ShopPopupScenes.h"

#include <array>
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
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "screens/shop/UIShopRewardedAd.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Shop {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {

using namespace Popups::PopupKit;

constexpr float kInner = kPopupWidth - 2 * 48;
constexpr float kPadding = 56, kGap = 32;
constexpr float kTitleHeight = 96;
constexpr float kCellWidth = 400, kCellHeight = 380, kCellGap = 24;
constexpr float kRowHeight = 150, kVipHeight = 340, kEmptyHeight = 330;
constexpr float kButtonHeight = 160;

// A pack: its tag, the coins it pays (on the VIP backdrop for a VIP player) and its price button.
Engine::GameObject& PackCell(Engine::GameObject& parent, int index) {
    auto& cell = Element(parent, "SCProduct" + std::to_string(index) + "Cell", {0, 0}, {kCellWidth, kCellHeight});
    SpriteImage(cell, UiSpriteNames::Panel, UiStyle::Background);
    auto& content = Element(cell, "ContentPackArea", {0, 60}, {kCellWidth, 240});
    auto& tagArea = Element(content, "TagArea", {0, 92}, {kCellWidth, 64});
    auto& tag = Element(tagArea, "Tag", {0, 0}, {300, 64});
    SpriteImage(tag, UiSpriteNames::Chip, UiStyle::Accent);
    Localized(Label(tag, "TagText", {0, 2}, {270, 48}, UiStyle::CaptionSize, UiStyle::OnColour, true), "");
    auto& priceArea = Element(content, "PriceLabelArea", {0, -20}, {kCellWidth, 120});
    auto& vip = Element(priceArea, "VIPExclusiveBG", {0, 0}, {300, 104});
    // A pale gold under the coins, so the coin stands out on it.
    Engine::Color paleGold = UiStyle::Gold;
    paleGold.a = 0.4f;
    SpriteImage(vip, UiSpriteNames::Chip, paleGold);
    auto& amount = Element(priceArea, "SCPackText", {0, 0}, {300, 104});
    auto& coin = Element(amount, "Coin", {-96, 2}, {72, 72});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    Label(amount, "SCPackValueText", {36, 2}, {170, 72}, UiStyle::CounterSize, UiStyle::Ink, true);
    auto& buttonArea = Element(cell, "ButtonArea", {0, -120}, {kCellWidth, 130});
    auto& price = SpriteButton(buttonArea, "SCPackPriceButton", {0, 0}, {340, 120}, UiStyle::Primary);
    Label(*price.gameObject(), "ButtonText", {0, kFaceLift}, {290, 64}, UiStyle::ButtonSize, UiStyle::OnColour, true);
    return cell;
}

Engine::GameObject& RemoveAdsCell(Engine::GameObject& parent) {
    auto& cell = Element(parent, "RemoveAdsCell", {0, 0}, {kInner, kRowHeight});
    SpriteImage(cell, UiSpriteNames::Panel, UiStyle::Background);
    Localized(Label(cell, "Label", {-190, 6}, {420, 72}, UiStyle::BodySize, UiStyle::Ink, true),
              "ShopPopupRemoveAdsLocaleKey");
    auto& price = SpriteButton(cell, "RemoveAdsPriceButton", {230, 6}, {300, 120}, UiStyle::Primary);
    Label(*price.gameObject(), "ButtonText", {0, kFaceLift}, {250, 64}, UiStyle::ButtonSize, UiStyle::OnColour, true);
    return cell;
}

void BuildVipEntry(Engine::GameObject& parent, ShopPopupGraphics& popup) {
    auto& holder = Element(parent, "VipHolder", {0, 0}, {kInner, kVipHeight});
    SpriteImage(holder, UiSpriteNames::Panel, UiStyle::Background);
    auto& star = Element(holder, "Star", {-320, 100}, {96, 96});
    SpriteImage(star, UiSpriteNames::Star, Engine::Color::white());
    Localized(Label(holder, "Title", {60, 110}, {620, 72}, UiStyle::HeadingSize, UiStyle::Ink, true),
              "ShopPopupVipTitleLocaleKey");
    const std::array<const char*, 2> lines = {"ShopPopupVipDescription1LocaleKey", "ShopPopupVipDescription2LocaleKey"};
    for (size_t i = 0; i < lines.size(); ++i) {
        auto& line = Label(holder, "Description" + std::to_string(i + 1), {60, 50 - 46.0f * static_cast<float>(i)},
                           {620, 48}, UiStyle::CaptionSize, UiStyle::InkSoft, false);
        Localized(line, lines[i]);
        popup.vipDescriptionText.push_back(Engine::Ref<Engine::Text>(&line));
    }
    auto& button = SpriteButton(holder, "VipButton", {0, -96}, {420, 112}, UiStyle::Accent);
    Localized(
        Label(*button.gameObject(), "Label", {0, kFaceLift}, {360, 60}, UiStyle::BodySize, UiStyle::OnColour, true),
        "ShopPopupVipButtonLocaleKey");
    popup.vipButton = Engine::Ref<Engine::Button>(&button);
    popup.vipHolder = Engine::Ref<Engine::GameObject>(&holder);
}

// The free coins for a video: hidden until an ad is loaded.
void BuildRewardedAdOffer(Engine::GameObject& parent, ShopPopupGraphics& popup) {
    auto& holder = Element(parent, "RewardedAdOffer", {0, 0}, {kInner, kRowHeight});
    auto* offer = holder.AddComponent<UIShopRewardedAd>();
    auto& visual = Element(holder, "Visual", {0, 0}, {kInner, kRowHeight});
    SpriteImage(visual, UiSpriteNames::Panel, UiStyle::Background);
    auto& coin = Element(visual, "Coin", {-kInner / 2 + 80, 6}, {88, 88});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& amount = Label(visual, "Amount", {-kInner / 2 + 200, 6}, {140, 72}, UiStyle::CounterSize, UiStyle::Ink, true);
    amount.alignment = Engine::TextAnchor::MiddleLeft;
    auto& button = SpriteButton(visual, "ShowAdButton", {200, 6}, {360, 120}, UiStyle::Accent);
    Localized(
        Label(*button.gameObject(), "Label", {0, kFaceLift}, {320, 64}, UiStyle::BodySize, UiStyle::OnColour, true),
        "ShopPopupWatchVideoLocaleKey");
    offer->rewardAdVisualParent = Engine::Ref<Engine::GameObject>(&visual);
    offer->showAdButton = Engine::Ref<Engine::Button>(&button);
    offer->rewardAmountText = Engine::Ref<Engine::Text>(&amount);
    visual.SetActive(false);
    Engine::Ref<ShopPopupGraphics> shop(&popup);
    offer->onVisibilityChanged = [shop] {
        if (auto* owner = shop.Get(); owner && owner->arrange) owner->arrange(*owner);
    };
}

void BuildEmptyState(Engine::GameObject& parent, ShopPopupGraphics& popup) {
    auto& empty = Element(parent, "EmptyState", {0, 0}, {kInner, kEmptyHeight});
    SpriteImage(empty, UiSpriteNames::Panel, UiStyle::Background);
    auto& coins = Element(empty, "Coins", {0, 74}, {150, 150});
    auto& back = Element(coins, "Back", {-34, 14}, {110, 110});
    SpriteImage(back, UiSpriteNames::Coin, Engine::Color{1, 1, 1, 0.55f});
    auto& front = Element(coins, "Front", {22, -8}, {120, 120});
    SpriteImage(front, UiSpriteNames::Coin, Engine::Color::white());
    auto& message = Label(empty, "Message", {0, -82}, {kInner - 96, 120}, UiStyle::BodySize, UiStyle::InkSoft, false);
    Localized(message, "ShopPopupEmptyLocaleKey");
    message.wrap = true;
    popup.emptyState = Engine::Ref<Engine::GameObject>(&empty);
}

// Stacks what is shown from the top of the card, and sizes the card to it.
void Arrange(ShopPopupGraphics& popup, Engine::GameObject& panel) {
    auto shown = [](const Engine::Ref<Engine::GameObject>& object) { return object && object->activeSelf(); };
    std::vector<Engine::GameObject*> cells;
    for (const auto* cell :
         {&popup.scProduct1Cell, &popup.scProduct2Cell, &popup.scProduct3Cell, &popup.scProduct4Cell})
        if (shown(*cell)) cells.push_back(cell->Get());
    const int packRows = static_cast<int>(cells.size() + 1) / 2;
    struct Part {
        Engine::GameObject* object;
        float height;
    };
    std::vector<Part> parts;
    parts.push_back({panel.FindChild("Title"), kTitleHeight});
    if (packRows > 0) parts.push_back({panel.FindChild("Packs"), packRows * kCellHeight + (packRows - 1) * kCellGap});
    if (shown(popup.removeAdsCell)) parts.push_back({popup.removeAdsCell.Get(), kRowHeight});
    auto* rewardedAd = panel.FindChild("RewardedAdOffer");
    const auto* adVisual = rewardedAd ? rewardedAd->FindChild("Visual") : nullptr;
    if (adVisual && adVisual->activeSelf()) parts.push_back({rewardedAd, kRowHeight});
    if (shown(popup.vipHolder)) parts.push_back({popup.vipHolder.Get(), kVipHeight});
    if (shown(popup.emptyState)) parts.push_back({popup.emptyState.Get(), kEmptyHeight});
    if (popup.closeButton) parts.push_back({popup.closeButton->gameObject(), kButtonHeight});
    float height = 2 * kPadding;
    for (const auto& part : parts) height += part.height;
    height += kGap * static_cast<float>(parts.size() - 1);
    panel.rectTransform.sizeDelta = {kPopupWidth, height};
    float top = height / 2 - kPadding;
    for (const auto& part : parts) {
        if (part.object) part.object->rectTransform.anchoredPosition = {0, top - part.height / 2};
        top -= part.height + kGap;
    }
    // Two packs a row, a lone last pack in the middle.
    if (auto* packs = panel.FindChild("Packs")) {
        const float gridHeight = packRows * kCellHeight + (packRows - 1) * kCellGap;
        packs->rectTransform.sizeDelta = {kInner, gridHeight};
        for (size_t i = 0; i < cells.size(); ++i) {
            const int row = static_cast<int>(i) / 2;
            const bool alone = i + 1 == cells.size() && i % 2 == 0;
            const float x = alone ? 0 : (i % 2 == 0 ? -1 : 1) * (kCellWidth + kCellGap) / 2;
            cells[i]->rectTransform.anchoredPosition = {
                x, gridHeight / 2 - kCellHeight / 2 - row * (kCellHeight + kCellGap)};
        }
    }
}

void BuildShop(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupShop);
    auto* popup = root->AddComponent<ShopPopupGraphics>();
    auto& panel = Card(*root, *popup, AssetBundleNames::PopupShop, SceneNames::PopupShop);

    auto& title = Element(panel, "Title", {0, 0}, {kInner, kTitleHeight});
    // The coin before the title, the title's start beside it whatever its length.
    auto& coin = Element(title, "Coin", {-125, 4}, {88, 88});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& name = Label(title, "Text", {95, 4}, {320, 90}, UiStyle::TitleSize, UiStyle::Ink, true);
    name.alignment = Engine::TextAnchor::MiddleLeft;
    Localized(name, "ShopPopupTitleLocaleKey");

    auto& packs = Element(panel, "Packs", {0, 0}, {kInner, kCellHeight});
    popup->scProduct1Cell = Engine::Ref<Engine::GameObject>(&PackCell(packs, 1));
    popup->scProduct2Cell = Engine::Ref<Engine::GameObject>(&PackCell(packs, 2));
    popup->scProduct3Cell = Engine::Ref<Engine::GameObject>(&PackCell(packs, 3));
    popup->scProduct4Cell = Engine::Ref<Engine::GameObject>(&PackCell(packs, 4));
    popup->removeAdsCell = Engine::Ref<Engine::GameObject>(&RemoveAdsCell(panel));
    BuildRewardedAdOffer(panel, *popup);
    BuildVipEntry(panel, *popup);
    popup->vipTextColor = UiStyle::Ink;
    BuildEmptyState(panel, *popup);
    popup->bestDealLocaleKey = "ShopPopupBestDealLocaleKey";
    popup->mostPopularLocaleKey = "ShopPopupMostPopularLocaleKey";
    popup->scPurchaseSuccessSceneArguments = Popups::PopupPurchaseSuccessSceneArguments::Create(
        Popups::PurchaseFeedbackMessageEnum::SoftCurrencyPack, nullptr);
    popup->noAdsPurchaseSuccessSceneArguments =
        Popups::PopupPurchaseSuccessSceneArguments::Create(Popups::PurchaseFeedbackMessageEnum::NoAds, nullptr);

    auto& close = SpriteButton(panel, "CloseButton", {0, 0}, {600, kButtonHeight}, UiStyle::Primary);
    Localized(
        Label(*close.gameObject(), "Label", {0, kFaceLift}, {536, 112}, UiStyle::ButtonSize, UiStyle::OnColour, true),
        "ShopPopupCloseButtonLocaleKey");
    popup->closeButton = Engine::Ref<Engine::Button>(&close);
    Engine::Ref<Engine::GameObject> card(&panel);
    popup->arrange = [card](ShopPopupGraphics& shop) {
        if (card) Arrange(shop, *card);
    };
}

}  // namespace

void ShopPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupShop, SceneNames::PopupShop, &BuildShop);
}

}  // namespace Quintara::Shop
