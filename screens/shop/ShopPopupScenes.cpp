/*
 * Builds the shop scene in code and hands its parts to the ShopPopupGraphics on the scene's root.
 * RegisterScenes gives the scene manager BuildShop, which stacks the title, packs, offers, VIP
 * entry, empty state and close button in one column, in the order they are created. Many element
 * names are a contract: ShopPopupGraphics finds a pack's tag, amount and price button by their
 * path, and a renamed one is silently left unfilled. When parts are shown or hidden, the popup
 * calls the `arrange` function set here, which deals the visible packs into the two rows again.
 */
#include "screens/shop/ShopPopupScenes.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/popups/PopupScenes.h"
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

using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

// The card's width less the padding on both sides; the full-width parts take it.
constexpr float kInner = UiStyle::PopupWidth - 2 * UiStyle::PopupPadding;
constexpr float kPadding = 56, kGap = 32;
constexpr float kTitleHeight = 96;
// Two cells and the gap between them need 400 + 24 + 400 = 824 of kInner, so a wider cell or gap
// has to be checked against it.
constexpr float kCellWidth = 400, kCellHeight = 380, kCellGap = 24;
constexpr float kRowHeight = 150, kVipHeight = 340, kEmptyHeight = 330;

// A pack, from the top: its tag, the coins it pays (on the VIP backdrop for a VIP player) and its
// price button.
Engine::GameObject& PackCell(Engine::GameObject& parent, int index) {
    auto& cell = Element(parent, "SCProduct" + std::to_string(index) + "Cell", {}, {kCellWidth, kCellHeight});
    SpriteImage(cell, UiSpriteNames::Panel, UiStyle::Background);
    // From the top: 6 of padding, the content's 204, a gap of 40 and the button's 120 make 370,
    // within the cell's 380. The content's 204 is itself the tag's 64, a gap of 20 and the price
    // area's 120. Change one of these and the others have to follow.
    Column(cell, 6, 40);
    auto& content = Element(cell, "ContentPackArea", {}, {kCellWidth, 204});
    Column(content, 0, 20);
    // SetSCProduct switches the inner Tag, not this area, so a pack without a tag keeps the 64 of
    // height and its coins line up with its neighbour's.
    auto& tagArea = Element(content, "TagArea", {}, {kCellWidth, 64});
    auto& tag = Element(tagArea, "Tag", {}, {300, 64});
    SpriteImage(tag, UiSpriteNames::Chip, UiStyle::Accent);
    // Has no key yet; SetSCProduct gives it the pack's own when the popup fills the cell.
    LocalizedLabel(tag, "TagText", "", {0, 2}, {270, 48}, UiStyle::CaptionSize, UiStyle::OnColour, Face::Bold);
    auto& priceArea = Element(content, "PriceLabelArea", {}, {kCellWidth, 120});
    // Made before SCPackText so that it lies under the coins. SetSCProduct turns it on or off with
    // the player's VIP state.
    auto& vip = Element(priceArea, "VIPExclusiveBG", {}, {300, 104});
    // A pale gold under the coins, so the coin stands out on it.
    Engine::Color paleGold = UiStyle::Gold;
    paleGold.a = 0.4f;
    SpriteImage(vip, UiSpriteNames::Chip, paleGold);
    auto& amount = Element(priceArea, "SCPackText", {}, {300, 104});
    // Places count from the middle of the 300 wide area: the coin covers -132 to -60 and the
    // number -49 to 121, which leaves 11 between them.
    auto& coin = Element(amount, "Coin", {-96, 2}, {72, 72});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    Label(amount, "SCPackValueText", {36, 2}, {170, 72}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    auto& buttonArea = Element(cell, "ButtonArea", {}, {kCellWidth, 120});
    auto& price = SpriteButton(buttonArea, "SCPackPriceButton", {}, {340, 120}, UiStyle::Primary);
    Label(*price.gameObject(), "ButtonText", {0, UiStyle::ButtonFaceLift}, {290, 64}, UiStyle::ButtonSize,
          UiStyle::OnColour, Face::Bold);
    return cell;
}

// The no-ads offer: its name at the left, its price button at the right.
Engine::GameObject& RemoveAdsCell(Engine::GameObject& parent) {
    auto& cell = Element(parent, "RemoveAdsCell", {}, {kInner, kRowHeight});
    SpriteImage(cell, UiSpriteNames::Panel, UiStyle::Background);
    auto& label = LocalizedLabel(cell, "Label", "ShopPopupRemoveAdsLocaleKey", {}, {}, UiStyle::BodySize, UiStyle::Ink,
                                 Face::Bold);
    RectAnchors::Pin(label.gameObject()->rectTransform, TextAnchor::MiddleLeft, {420, 72}, {12, 6});
    // SetNoAdsProduct looks this button up by name, and ButtonText under it for the price, so both
    // names must stay the same in the two places.
    auto& price = SpriteButton(cell, "RemoveAdsPriceButton", {}, {}, UiStyle::Primary);
    RectAnchors::Pin(price.gameObject()->rectTransform, TextAnchor::MiddleRight, {300, 120}, {-32, 6});
    Label(*price.gameObject(), "ButtonText", {0, UiStyle::ButtonFaceLift}, {250, 64}, UiStyle::ButtonSize,
          UiStyle::OnColour, Face::Bold);
    return cell;
}

// The VIP entry: the star at the top left, the title and the perks beside it, the button at the foot.
void BuildVipEntry(Engine::GameObject& parent, ShopPopupGraphics& popup) {
    // The popup hides this holder as a whole for a VIP player, so all that belongs to the entry
    // has to be its child.
    auto& holder = Element(parent, "VipHolder", {}, {kInner, kVipHeight});
    SpriteImage(holder, UiSpriteNames::Panel, UiStyle::Background);
    auto& star = Element(holder, "Star", {}, {});
    RectAnchors::Pin(star.rectTransform, TextAnchor::UpperLeft, {96, 96}, {44, -22});
    SpriteImage(star, UiSpriteNames::Star, Engine::Color::white());
    auto& title = LocalizedLabel(holder, "Title", "ShopPopupVipTitleLocaleKey", {}, {}, UiStyle::HeadingSize,
                                 UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(title.gameObject()->rectTransform, TextAnchor::UpperRight, {620, 72}, {-42, -24});
    const std::array<const char*, 2> lines = {"ShopPopupVipDescription1LocaleKey", "ShopPopupVipDescription2LocaleKey"};
    for (size_t i = 0; i < lines.size(); ++i) {
        auto& line =
            Label(holder, "Description" + std::to_string(i + 1), {}, {}, UiStyle::CaptionSize, UiStyle::InkSoft);
        // The title ends 24 + 72 = 96 below the top, where the first line begins; the second
        // begins at 142 and ends at 190. The button's top edge is at 340 - 18 - 112 = 210, so a
        // third line would run into it.
        RectAnchors::Pin(line.gameObject()->rectTransform, TextAnchor::UpperRight, {620, 48},
                         {-42, -96 - 46.0f * static_cast<float>(i)});
        Localized(line, lines[i]);
        // TypeVipDescription types the labels in the order of this list, so they are added from
        // top to bottom.
        popup.vipDescriptionText.push_back(Engine::Ref<Engine::Text>(&line));
    }
    auto& button = TextButton(holder, "VipButton", {}, {420, 112}, UiStyle::Accent, "ShopPopupVipButtonLocaleKey",
                              UiStyle::BodySize, UiStyle::OnColour, {60, 52});
    auto& place = button.gameObject()->rectTransform;
    // Pin needs a size as well as a place, so the button's present size is handed back to it and
    // only the position changes.
    RectAnchors::Pin(place, TextAnchor::LowerCenter, place.sizeDelta, {0, 18});
    popup.vipButton = Engine::Ref<Engine::Button>(&button);
    popup.vipHolder = Engine::Ref<Engine::GameObject>(&holder);
}

// The free coins for a video: the coin and the amount at the left, the button at the right;
// hidden, and out of the card's column, until an ad is loaded.
void BuildRewardedAdOffer(Engine::GameObject& parent) {
    auto& holder = Element(parent, "RewardedAdOffer", {}, {kInner, kRowHeight});
    auto* place = holder.AddComponent<Engine::LayoutElement>();
    // The holder stays active because it carries the offer's component, and only Visual is hidden.
    // The column would therefore still keep 150 and a gap for it unless told to pass over it.
    place->ignoreLayout = true;
    auto* offer = holder.AddComponent<UIShopRewardedAd>();
    auto& visual = Element(holder, "Visual", {}, {});
    RectAnchors::Fill(visual.rectTransform);
    SpriteImage(visual, UiSpriteNames::Panel, UiStyle::Background);
    auto& coin = Element(visual, "Coin", {}, {});
    RectAnchors::Pin(coin.rectTransform, TextAnchor::MiddleLeft, {88, 88}, {36, 6});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& amount = Label(visual, "Amount", {}, {}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(amount.gameObject()->rectTransform, TextAnchor::MiddleLeft, {140, 72}, {130, 6});
    amount.alignment = TextAnchor::MiddleLeft;
    auto& button = TextButton(visual, "ShowAdButton", {}, {360, 120}, UiStyle::Accent, "ShopPopupWatchVideoLocaleKey",
                              UiStyle::BodySize, UiStyle::OnColour, {40, 56});
    auto& buttonPlace = button.gameObject()->rectTransform;
    RectAnchors::Pin(buttonPlace, TextAnchor::MiddleRight, buttonPlace.sizeDelta, {-32, 6});
    offer->rewardAdVisualParent = Engine::Ref<Engine::GameObject>(&visual);
    offer->showAdButton = Engine::Ref<Engine::Button>(&button);
    offer->rewardAmountText = Engine::Ref<Engine::Text>(&amount);
    // Starts hidden, in step with ignoreLayout above.
    visual.SetActive(false);
    const Engine::Ref<Engine::LayoutElement> placeRef(place);
    const Engine::Ref<Engine::GameObject> visualRef(&visual);
    // Reads Visual's active flag instead of being told the state, so the offer has to switch
    // Visual before it calls this. The references are tested because the callback may run after
    // either object is gone.
    offer->onVisibilityChanged = [placeRef, visualRef] {
        if (placeRef && visualRef) placeRef->ignoreLayout = !visualRef->activeSelf();
    };
}

// The empty shop: the coins over the message.
void BuildEmptyState(Engine::GameObject& parent, ShopPopupGraphics& popup) {
    auto& empty = Element(parent, "EmptyState", {}, {kInner, kEmptyHeight});
    SpriteImage(empty, UiSpriteNames::Panel, UiStyle::Background);
    // From the top: 16 of padding, the coins' 150, a gap of 21 and the message's 120 make 307,
    // within kEmptyHeight's 330.
    Column(empty, 16, 21);
    auto& coins = Element(empty, "Coins", {}, {150, 150});
    auto& back = Element(coins, "Back", {-34, 14}, {110, 110});
    SpriteImage(back, UiSpriteNames::Coin, Engine::Color{1, 1, 1, 0.55f});
    auto& front = Element(coins, "Front", {22, -8}, {120, 120});
    SpriteImage(front, UiSpriteNames::Coin, Engine::Color::white());
    auto& message = Label(empty, "Message", {}, {kInner - 96, 120}, UiStyle::BodySize, UiStyle::InkSoft);
    Localized(message, "ShopPopupEmptyLocaleKey");
    // The text may run over several lines within its box of 120.
    message.wrap = true;
    popup.emptyState = Engine::Ref<Engine::GameObject>(&empty);
}

// Deals the shown packs, in their order, two to a row: a lone last pack sits in the middle of its
// row. A row without a pack, and the packs' block without any, take no room.
void DealPacks(ShopPopupGraphics& popup, Engine::GameObject& packs) {
    // The rows are found by the names BuildShop gives them; if either is missing the packs stay
    // where they are.
    const std::array<Engine::GameObject*, 2> rows = {packs.FindChild("Row1"), packs.FindChild("Row2")};
    if (!rows[0] || !rows[1]) return;
    int dealt = 0;
    // Each pair of dealt cells fills a row. With cell 2 hidden, cells 1, 3 and 4 are dealt as 0, 1
    // and 2, so 1 and 3 share Row1 and 4 goes alone into Row2. Moving each cell to the end of its
    // row keeps the cell order even when it was already there from an earlier deal.
    for (const auto* cell :
         {&popup.scProduct1Cell, &popup.scProduct2Cell, &popup.scProduct3Cell, &popup.scProduct4Cell}) {
        // The cell's own flag is asked, since its row may still be switched off from the last
        // deal.
        if (!*cell || !(*cell)->activeSelf()) continue;
        (*cell)->SetParent(rows[dealt++ / 2]);
        (*cell)->SetAsLastSibling();
    }
    rows[0]->SetActive(dealt > 0);
    // The third shown pack is the first to land in Row2.
    rows[1]->SetActive(dealt > 2);
    // Switched off as a whole when empty, or the card's column would still leave a gap for the
    // block.
    packs.SetActive(dealt > 0);
}

void BuildShop(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupShop);
    auto* popup = root->AddComponent<ShopPopupGraphics>();
    // The card's column, from the top: the title, the packs, the offers and the close button; the
    // parts hidden take no room and the card is as high as the rest.
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupShop, SceneNames::PopupShop, 0);
    Column(panel, static_cast<int>(kPadding), kGap).padding.bottom = static_cast<int>(kPadding);
    // BuildCard was given a height of 0; the fitter sets the real one from the column's visible
    // parts.
    panel.AddComponent<Engine::ContentSizeFitter>()->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;

    auto& title = Element(panel, "Title", {}, {kInner, kTitleHeight});
    // The coin before the title, the title's start beside it whatever its length.
    auto& coin = Element(title, "Coin", {-125, 4}, {88, 88});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& name = Label(title, "Text", {95, 4}, {320, 90}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    name.alignment = TextAnchor::MiddleLeft;
    Localized(name, "ShopPopupTitleLocaleKey");

    // The packs: rows of two, as high as the rows shown.
    auto& packs = Element(panel, "Packs", {}, {kInner, 0});
    Column(packs, 0, kCellGap);
    // One row makes the block 380 high, two make 380 + 24 + 380 = 784.
    packs.AddComponent<Engine::ContentSizeFitter>()->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto& firstRow = Element(packs, "Row1", {}, {kInner, kCellHeight});
    Row(firstRow, kCellGap);
    auto& secondRow = Element(packs, "Row2", {}, {kInner, kCellHeight});
    Row(secondRow, kCellGap);
    // OnAwake reads these references and passes over a null one, so they must be set before it
    // runs. The rows chosen here are only a start, as DealPacks moves the shown cells.
    popup->scProduct1Cell = Engine::Ref<Engine::GameObject>(&PackCell(firstRow, 1));
    popup->scProduct2Cell = Engine::Ref<Engine::GameObject>(&PackCell(firstRow, 2));
    popup->scProduct3Cell = Engine::Ref<Engine::GameObject>(&PackCell(secondRow, 3));
    popup->scProduct4Cell = Engine::Ref<Engine::GameObject>(&PackCell(secondRow, 4));
    popup->removeAdsCell = Engine::Ref<Engine::GameObject>(&RemoveAdsCell(panel));
    BuildRewardedAdOffer(panel);
    BuildVipEntry(panel, *popup);
    // The same ink PackCell gives the amount, so in this scene a VIP player's number keeps its
    // colour and only the backdrop marks it.
    popup->vipTextColor = UiStyle::Ink;
    BuildEmptyState(panel, *popup);
    popup->bestDealLocaleKey = "ShopPopupBestDealLocaleKey";
    popup->mostPopularLocaleKey = "ShopPopupMostPopularLocaleKey";
    // Made once and used again for each purchase; the amount and OnClose are filled in when a
    // purchase succeeds.
    popup->scPurchaseSuccessSceneArguments = Popups::PopupPurchaseSuccessSceneArguments::Create(
        Popups::PurchaseFeedbackMessageEnum::SoftCurrencyPack, nullptr);
    popup->noAdsPurchaseSuccessSceneArguments =
        Popups::PopupPurchaseSuccessSceneArguments::Create(Popups::PurchaseFeedbackMessageEnum::NoAds, nullptr);

    auto& close = TextButton(panel, "CloseButton", {}, UiStyle::PopupButton, UiStyle::Primary,
                             "ShopPopupCloseButtonLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour);
    popup->closeButton = Engine::Ref<Engine::Button>(&close);
    // The popup comes in as an argument and the packs' block as a tested reference, so the
    // function holds no bare pointer to either.
    const Engine::Ref<Engine::GameObject> packsRef(&packs);
    popup->arrange = [packsRef](ShopPopupGraphics& shop) {
        if (packsRef) DealPacks(shop, *packsRef);
    };
}

}  // namespace

void ShopPopupScenes::RegisterScenes() {
    // Only the function is handed over here, so this has to run before the shop is first loaded.
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupShop, SceneNames::PopupShop, &BuildShop);
}

}  // namespace Quintara::Shop
