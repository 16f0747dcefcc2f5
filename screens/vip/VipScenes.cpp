/*
 * Builds in code the object trees of the VIP popups and of two countdown buttons, and assembles
 * the pack-VIP offer service. RegisterScenes gives the scene manager one builder per scene name. A
 * builder creates the root, adds the popup component, lays out the panel and stores references to
 * the buttons and texts in the component's public fields. Prices, remaining times and purchases
 * are the component's work, so each field name here is a contract with it. Registration has to
 * come before a popup is opened, and the services behind the pack-VIP offer have to exist before
 * that offer is assembled.
 */
#include "screens/vip/VipScenes.h"

#include <string>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "economy/vip/PackVipOfferConfig.h"
#include "economy/vip/PackVipOfferModel.h"
#include "economy/vip/PackVipOfferService.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/LoadingLocker.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/popups/PopupScenes.h"
#include "screens/vip/UIPackVipOfferButton.h"
#include "screens/vip/UIPackVipOfferPopup.h"
#include "screens/vip/VipLifetimeOfferGraphics.h"
#include "screens/vip/VipOfferPopupGraphics.h"
#include "screens/vip/VipPopupGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Vip {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;

namespace {

using Engine::RectAnchors;
using Engine::TextAnchor;

// Shared by the VIP popup's panel and by the pack offer's icon row, which is 80 narrower. The
// popups made through BuildCard pass a height and no width.
constexpr float kWidth = UiStyle::PopupWidth;
// Over the screens, as the popup base's popups.
constexpr int kPopupSortingOrder = 100;

// The head of a VIP card: the crown and under it the VIP title.
void CrownAndTitle(Engine::GameObject& panel) {
    // The crown takes 90 to 250 from the panel's top and the title 270 to 370, so whatever a
    // caller places under this head has to start below 370: the perks start at 405, the themed
    // offers' description at 410.
    SpriteImage(FromTop(Element(panel, "Crown", {}, {}), {160, 160}, 90), UiSpriteNames::Crown, Engine::Color::white());
    // Position and size are left empty because FromTop sets both just below. The same pairing is
    // used for the other labels in this file that hang from the panel's top.
    auto& title = LocalizedLabel(panel, "Title", "ShopPopupVipTitleLocaleKey", {}, {}, UiStyle::TitleSize, UiStyle::Ink,
                                 Face::Bold);
    FromTop(*title.gameObject(), {760, 100}, 270);
}

// A wide button with its caption above a price line.
Engine::Button& PriceButton(Engine::GameObject& parent, const std::string& name, Engine::Color colour,
                            const std::string& captionKey, Engine::Text** price) {
    // The button is the return value and the price label comes back through the pointer, because
    // the caller has to store both in fields of its popup. The price label gets no text here.
    auto& button = SpriteButton(parent, name, {}, {720, 180}, colour);
    // Before the lift, the 64 high caption centred at 40 covers 8 to 72 and the 56 high price
    // centred at -30 covers -58 to -2. That leaves 10 between them and keeps both inside the 180
    // high button. Both get the same lift, so the gap survives a change of ButtonFaceLift.
    LocalizedLabel(*button.gameObject(), "Caption", captionKey, {0, 40 + UiStyle::ButtonFaceLift}, {640, 64},
                   UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold);
    *price = &Label(*button.gameObject(), "Price", {0, -30 + UiStyle::ButtonFaceLift}, {640, 56}, UiStyle::BodySize,
                    UiStyle::OnColour);
    return button;
}

// Unlike the other popups here, this one does not go through BuildCard: it makes its own canvas,
// backdrop and panel. A change to the common card therefore has to be repeated here by hand.
void BuildVip(Engine::Scene&) {
    constexpr float kHeight = 1500;
    auto* root = Engine::GameObject::Create(SceneNames::PopupVip);
    Stretch(*root);
    root->AddComponent<Engine::Canvas>()->sortingOrder = kPopupSortingOrder;
    // Made before the panel, so that the dimming lies behind the card and not over it.
    auto& backdrop = Stretched(*root, "Backdrop");
    SpriteImage(backdrop, "", UiStyle::Overlay, true);
    auto& panel = Element(*root, "Panel", {}, {kWidth, kHeight});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    auto* popup = root->AddComponent<VipPopupGraphics>();
    // The close button is only handed over. What a press does is decided by the component, as with
    // the purchase and legal buttons further down.
    popup->returnButton = Engine::Ref<Engine::Button>(&CloseButton(panel));
    CrownAndTitle(panel);

    // The perks under the title, one a line.
    constexpr float kPerkHeight = 70, kPerkGap = 10;
    // Three lines of 70 with two gaps of 10 make 230, so the perks end at 635 and stay clear of
    // the products, which start at 800.
    auto& perks = Element(panel, "Perks", {}, {});
    RectAnchors::FillWidth(perks.rectTransform, TextAnchor::UpperCenter, 3 * kPerkHeight + 2 * kPerkGap, {.top = 405});
    Column(perks, 0, kPerkGap);
    const char* perkKeys[] = {"ShopPopupVipDescription1LocaleKey", "ShopPopupVipDescription2LocaleKey",
                              "PopupVipPerkAnyOrderLocaleKey"};
    // The count 3 stands here, in the height above and in the length of perkKeys. A fourth perk
    // has to change all three, or it is either not built or not given room.
    for (int i = 0; i < 3; ++i) {
        auto& perk = LocalizedLabel(perks, "Perk" + std::to_string(i), perkKeys[i], {}, {780, kPerkHeight},
                                    UiStyle::BodySize, UiStyle::InkSoft);
        // The labels are added in reading order, top to bottom, which is the order in which the
        // component finds them.
        popup->animatedTexts.emplace_back(&perk);
    }
    popup->textAnimationSpeed = 0.03f;

    // The two products, the monthly one over the lifetime one.
    constexpr float kProductHeight = 180, kProductGap = 40;
    // Two buttons of 180 and a gap of 40 make 400, so the block runs from 800 to 1200. The height
    // has to agree with the 180 fixed inside PriceButton, since the buttons do not take it from
    // kProductHeight.
    auto& products = Element(panel, "Products", {}, {});
    RectAnchors::FillWidth(products.rectTransform, TextAnchor::UpperCenter, 2 * kProductHeight + kProductGap,
                           {.top = 800});
    Column(products, 0, kProductGap);
    // One variable serves both products: each PriceButton call overwrites it.
    Engine::Text* price = nullptr;
    popup->subscriptionButton = Engine::Ref<Engine::Button>(
        &PriceButton(products, "Subscription", UiStyle::Primary, "PopupVipMonthlyLocaleKey", &price));
    // Has to be read before the next PriceButton call, or the monthly field would point at the
    // lifetime price.
    popup->subscriptionPriceText = Engine::Ref<Engine::Text>(price);
    popup->lifetimeOfferButton = Engine::Ref<Engine::Button>(
        &PriceButton(products, "Lifetime", UiStyle::Gold, "PopupVipLifetimeLocaleKey", &price));
    popup->lifetimePriceText = Engine::Ref<Engine::Text>(price);

    // The legal links side by side at the foot, the store's terms above them.
    auto& legal = AtFoot(Element(panel, "Legal", {}, {}), {800, 80}, 70);
    Row(legal, 20);
    auto& privacy = SpriteButton(legal, "PrivacyPolicy", {}, {400, 90}, UiStyle::Secondary);
    // The legal labels are long words in German: a smaller size keeps them off the button's edges.
    LocalizedLabel(*privacy.gameObject(), "Label", "PopupVipPrivacyLocaleKey", {0, UiStyle::ButtonFaceLift / 2},
                   {360, 60}, 28, UiStyle::Accent, Face::Bold);
    auto& terms = SpriteButton(legal, "TermsOfService", {}, {400, 90}, UiStyle::Secondary);
    LocalizedLabel(*terms.gameObject(), "Label", "PopupVipTermsLocaleKey", {0, UiStyle::ButtonFaceLift / 2}, {360, 60},
                   28, UiStyle::Accent, Face::Bold);
    popup->privacyPolicyButton = Engine::Ref<Engine::Button>(&privacy);
    popup->termsServiceButton = Engine::Ref<Engine::Button>(&terms);
    // Both platforms' holders take the same place, 190 to 250 above the foot. That is 40 above the
    // legal row, which ends at 150, and 50 below the products, which end at 1200 of 1500.
    auto& ios = AtFoot(Element(panel, "IosTerms", {}, {}), {800, 60}, 190);
    auto& android = AtFoot(Element(panel, "AndroidTerms", {}, {}), {800, 60}, 190);
    popup->iosTerms = Engine::Ref<Engine::GameObject>(&ios);
    popup->androidTerms = Engine::Ref<Engine::GameObject>(&android);
    // The two products carry different feedback messages, so they need separate argument objects.
    // Both are made while building, so that they are ready before a purchase can be started.
    popup->subscriptionPurchaseSuccessSceneArguments =
        Popups::PopupPurchaseSuccessSceneArguments::Create(Popups::PurchaseFeedbackMessageEnum::VIPMonthly, nullptr);
    popup->lifetimePurchaseSuccessSceneArguments =
        Popups::PopupPurchaseSuccessSceneArguments::Create(Popups::PurchaseFeedbackMessageEnum::VIPLifetime, nullptr);
}

// One builder serves the four themes. They differ in their scene and in the description text; the
// layout and the wiring are the same.
void BuildVipOffer(VipOfferPopupGraphics::VipOfferType type, const std::string& descriptionKey) {
    std::string bundle, scene;
    // Fills both strings. RegisterScenes asks the same function, so the names the scene was
    // registered under and the ones given to BuildCard cannot drift apart.
    VipOfferPopupGraphics::SceneOf(type, bundle, scene);
    constexpr float kHeight = 1100;
    auto* root = Engine::GameObject::Create(scene);
    // The component has to exist before the card, because BuildCard takes it by reference.
    auto* popup = root->AddComponent<VipOfferPopupGraphics>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, bundle, scene, kHeight);
    auto& close = CloseButton(panel);
    CrownAndTitle(panel);
    auto& description =
        LocalizedLabel(panel, "Description", descriptionKey, {}, {}, UiStyle::BodySize, UiStyle::InkSoft);
    // The description runs from 410 to 650. It needs wrapping, since it is a sentence of varying
    // length per language and not a one-line label.
    FromTop(*description.gameObject(), {780, 240}, 410);
    description.wrap = true;
    popup->descriptionText = Engine::Ref<Engine::Text>(&description);
    // At the foot, without a trial: the VIP button alone; with one: the trial over the VIP button.
    auto& without = Element(panel, "ButtonsWithoutTrial", {}, {});
    RectAnchors::FillWidth(without.rectTransform, TextAnchor::LowerCenter, 200, {.bottom = 60});
    auto& vip = TextButton(without, "VipButton", {}, UiStyle::PopupButton, UiStyle::Gold, "ShopPopupVipButtonLocaleKey",
                           UiStyle::ButtonSize, UiStyle::OnColour, {60, 70});
    auto& with = Element(panel, "ButtonsWithTrial", {}, {});
    // The taller of the two button rows sets the limit for the text above: 1100 less 60 less 360
    // puts its top at 680, which is 30 below the end of the description.
    RectAnchors::FillWidth(with.rectTransform, TextAnchor::LowerCenter, 360, {.bottom = 60});
    Column(with, 10, 30);
    auto& trial = TextButton(with, "TrialButton", {}, UiStyle::PopupButton, UiStyle::Primary,
                             "PopupVipOfferTrialLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour, {60, 70});
    auto& vip2 = TextButton(with, "VipButton", {}, {600, 140}, UiStyle::Gold, "ShopPopupVipButtonLocaleKey",
                            UiStyle::BodySize, UiStyle::OnColour, {60, 60});
    // The popup starts with the row without a trial, so a player who has no trial to take sees the
    // right buttons without any switch. Both rows grow from the same foot, so they must not be
    // visible together.
    with.SetActive(false);
    popup->bottomButtonsWithoutTrial = Engine::Ref<Engine::GameObject>(&without);
    popup->bottomButtonsWithTrial = Engine::Ref<Engine::GameObject>(&with);
    popup->trialButton = Engine::Ref<Engine::Button>(&trial);
    // Both rows have a VIP button and the popup has to serve whichever row is shown. The first
    // entry belongs to the row without a trial, and the screen test relies on that order.
    popup->vipButtons = {Engine::Ref<Engine::Button>(&vip), Engine::Ref<Engine::Button>(&vip2)};
    popup->subscriptionPurchaseSuccessSceneArguments =
        Popups::PopupPurchaseSuccessSceneArguments::Create(Popups::PurchaseFeedbackMessageEnum::VIPFreeTrial, nullptr);
    // The close button is wired here and not through a field of the component. The listener keeps
    // a Ref and tests it before the call, where a raw pointer could not tell that the popup has
    // gone.
    Engine::Ref<VipOfferPopupGraphics> self(popup);
    close.onClick.AddPermanentListener([self] {
        if (self) self->ClosePopup();
    });
}

// From the top: the title, the discount badge, the struck full price and the buy button; the time
// left at the foot.
void BuildLifetimeOffer(Engine::Scene&) {
    // Measured from the top, the title ends at 250, the badge covers 280 to 520, the full price
    // 585 to 655 and the buy button starts at 700. The timer, 95 above the foot and 90 high,
    // covers 1015 to 1105.
    constexpr float kHeight = 1200;
    auto* root = Engine::GameObject::Create(SceneNames::PopupVipLifetimeOffer);
    auto* popup = root->AddComponent<VipLifetimeOfferGraphics>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupVipLifetimeOffer,
                                                 SceneNames::PopupVipLifetimeOffer, kHeight);
    popup->BackButton = Engine::Ref<Engine::Button>(&CloseButton(panel));
    auto& title = LocalizedLabel(panel, "Title", "PopupVipLifetimeOfferTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {700, 100}, 150);
    // Tall enough for two lines: the discount text is the percentage, a line break and a word, as
    // in "40%" with its caption below.
    auto& badge = FromTop(Element(panel, "Discount", {}, {}), {280, 240}, 280);
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Primary);
    popup->DiscountText = Engine::Ref<Engine::Text>(
        &Label(badge, "Text", {}, {250, 200}, UiStyle::TitleSize, UiStyle::OnColour, Face::Bold));
    // The strike is made a child of this label, so it moves along when the price is moved. Its
    // width is a fixed 170 and does not follow the length of the price text.
    auto& fullPrice = Label(panel, "FullPrice", {}, {}, UiStyle::BodySize, UiStyle::InkSoft);
    FromTop(*fullPrice.gameObject(), {500, 70}, 585);
    popup->FullPriceText = Engine::Ref<Engine::Text>(&fullPrice);
    // The strike through the middle of the full price.
    SpriteImage(Element(*fullPrice.gameObject(), "Strike", {}, {170, 5}), "", UiStyle::InkSoft);
    auto& buy = SpriteButton(panel, "BuyButton", {}, {}, UiStyle::Gold);
    FromTop(*buy.gameObject(), UiStyle::PopupButton, 700);
    popup->BuyButton = Engine::Ref<Engine::Button>(&buy);
    popup->PriceText = Engine::Ref<Engine::Text>(&Label(*buy.gameObject(), "Price", {0, UiStyle::ButtonFaceLift},
                                                        {540, 90}, UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold));
    auto& timer = AtFoot(Element(panel, "Timer", {}, {}), {400, 90}, 95);
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Background);
    popup->TimerText = Engine::Ref<Engine::Text>(
        &Label(timer, "Text", {0, 2}, {360, 70}, UiStyle::BodySize, UiStyle::Ink, Face::Bold));
}

// Offers one package, then a bundle of packages, then VIP, from top to bottom. Both purchases have
// the same parts, a levels line and a price button, but separate fields, so the component can fill
// and sell them independently.
void BuildPackVipOffer(Engine::Scene&) {
    constexpr float kHeight = 1560;
    auto* root = Engine::GameObject::Create(SceneNames::PopupPackVipOffer);
    auto* popup = root->AddComponent<UIPackVipOfferPopup>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupPackVipOffer,
                                                 SceneNames::PopupPackVipOffer, kHeight);
    // The left side is the component's field and the right side is the helper function of the same
    // name.
    popup->CloseButton = Engine::Ref<Engine::Button>(&CloseButton(panel));
    auto& title = LocalizedLabel(panel, "Title", "PopupPackVipOfferTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {680, 90}, 155);

    // The main package: its icon at the left, its name and levels beside it, its buy button under them.
    auto& icon = Element(panel, "MainPackIcon", {}, {});
    // Pin takes an offset from the corner in which down is negative, while FromTop takes a
    // positive distance. So -300 here means 300 below the top; the icon ends at 500, above the buy
    // button at 535.
    RectAnchors::Pin(icon.rectTransform, TextAnchor::UpperLeft, {200, 200}, {110, -300});
    popup->MainPackIcon = Engine::Ref<Engine::Image>(&SpriteImage(icon, UiSpriteNames::Star, Engine::Color::white()));
    auto& name = Label(panel, "MainPackTitle", {}, {}, UiStyle::ButtonSize, UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(name.gameObject()->rectTransform, TextAnchor::UpperRight, {480, 80}, {-120, -330});
    // The popup keeps the localising component and not the plain text, because the name depends on
    // the package on offer and on the language.
    popup->MainPackTitle = Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(name, ""));
    auto& levels = Label(panel, "MainPackLevels", {}, {}, UiStyle::BodySize, UiStyle::InkSoft);
    RectAnchors::Pin(levels.gameObject()->rectTransform, TextAnchor::UpperRight, {480, 60}, {-120, -410});
    popup->MainPackLevels =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(levels, "PopupPackVipOfferLevelsLocaleKey"));
    auto& buyMain = SpriteButton(panel, "BuyMainPack", {}, {}, UiStyle::Primary);
    FromTop(*buyMain.gameObject(), {600, 150}, 535);
    popup->BuyMainPackButton = Engine::Ref<Engine::Button>(&buyMain);
    popup->MainPackPrice =
        Engine::Ref<Engine::Text>(&Label(*buyMain.gameObject(), "Price", {0, UiStyle::ButtonFaceLift}, {540, 90},
                                         UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold));

    // The bundle: its title, one icon per package (the popup places the copies of the template), its
    // levels and its buy button.
    auto& bundleTitle = LocalizedLabel(panel, "BundleTitle", "PopupPackVipOfferBundleLocaleKey", {}, {},
                                       UiStyle::ButtonSize, UiStyle::Ink, Face::Bold);
    FromTop(*bundleTitle.gameObject(), {760, 80}, 790);
    // The lower half runs without overlap: bundle title 790 to 870, icons 880 to 1080, levels 1090
    // to 1150, buy button 1185 to 1335. The VIP button at the foot starts at 1385 of 1560.
    auto& icons = FromTop(Element(panel, "BundleIcons", {}, {}), {kWidth - 80, 200}, 880);
    auto& iconTemplate = Element(icons, "Template", {}, {170, 170});
    popup->BundleIconTemplate =
        Engine::Ref<Engine::Image>(&SpriteImage(iconTemplate, UiSpriteNames::Star, Engine::Color::white()));
    auto& bundleLevels = Label(panel, "BundleLevels", {}, {}, UiStyle::BodySize, UiStyle::InkSoft);
    FromTop(*bundleLevels.gameObject(), {700, 60}, 1090);
    // Uses the same locale key as the main package's levels line; the number in it differs. For
    // packages of 12, 9 and 6 levels the bundle's line says 27.
    popup->PackBundleLevels =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(bundleLevels, "PopupPackVipOfferLevelsLocaleKey"));
    auto& buyBundle = SpriteButton(panel, "BuyPackBundle", {}, {}, UiStyle::Primary);
    FromTop(*buyBundle.gameObject(), {600, 150}, 1185);
    popup->BuyPackBundleButton = Engine::Ref<Engine::Button>(&buyBundle);
    popup->BundlePackPrice =
        Engine::Ref<Engine::Text>(&Label(*buyBundle.gameObject(), "Price", {0, UiStyle::ButtonFaceLift}, {540, 90},
                                         UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold));

    auto& vip = TextButton(panel, "BecomeVip", {}, {600, 130}, UiStyle::Gold, "ShopPopupVipTitleLocaleKey",
                           UiStyle::BodySize, UiStyle::OnColour, {60, 50});
    // AtFoot sets the size again, so the 600 by 130 here has to stay equal to the one given to
    // TextButton.
    AtFoot(*vip.gameObject(), {600, 130}, 45);
    popup->BecomeVipButton = Engine::Ref<Engine::Button>(&vip);
}

}  // namespace

// The offer's button and under it, over the button's lip, the time the offer has left.
UIPackVipOfferButton& VipScenes::BuildPackVipOfferButton(Engine::GameObject& parent) {
    auto& holder = Element(parent, "PackVipOffer", {}, {300, 200});
    // The component sits on the holder and not on the visual child. Hiding the visual then leaves
    // the component's own object active, so it can bring the button back when an offer starts.
    auto* button = holder.AddComponent<UIPackVipOfferButton>();
    auto& visual = Element(holder, "Visual", {}, {});
    RectAnchors::Fill(visual.rectTransform);
    auto& face = TextButton(visual, "SeeOffer", {}, {260, 150}, UiStyle::Primary, "PopupPackVipOfferButtonLocaleKey",
                            UiStyle::SmallCounterSize, UiStyle::OnColour, {30, 70});
    FromTop(*face.gameObject(), {260, 150}, 5);
    // In the 200 high holder the button covers 5 to 155 and the timer 140 to 200, so the timer
    // overlaps the button by 15. It is created after the button to lie on top.
    auto& timer = AtFoot(Element(visual, "Timer", {}, {}), {260, 60}, 0);
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Board);
    button->TimerText = Engine::Ref<Engine::Text>(
        &Label(timer, "Time", {0, 2}, {240, 48}, UiStyle::CaptionSize, UiStyle::Ink, Face::Bold));
    button->SeeOfferButton = Engine::Ref<Engine::Button>(&face);
    button->Visual = Engine::Ref<Engine::GameObject>(&visual);
    visual.SetActive(false);
    return *button;
}

VipOfferLifetimeHudButton& VipScenes::BuildLifetimeOfferHudButton(Engine::GameObject& parent) {
    auto& holder = Element(parent, "VipLifetimeOffer", {}, {UiStyle::IconButtonSize, UiStyle::IconButtonSize});
    // Hidden before the component is added, so the holder is not active while TimerText and Button
    // are still unset. Here the whole holder is switched off, so something outside has to show it.
    holder.SetActive(false);
    auto* button = holder.AddComponent<VipOfferLifetimeHudButton>();
    auto& face = SpriteButton(holder, "Face", {}, {UiStyle::IconButtonSize, UiStyle::IconButtonSize}, UiStyle::Gold);
    Label(*face.gameObject(), "Label", {0, 12}, {130, 70}, UiStyle::CounterSize, UiStyle::OnColour, Face::Bold).text =
        "VIP";
    auto& timer = Element(holder, "Timer", {}, {});
    // The offset of -8 lets the timer hang 8 below the holder's lower edge; leave that room free
    // when placing the button.
    RectAnchors::Pin(timer.rectTransform, TextAnchor::LowerCenter, {190, 52}, {0, -8});
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Board);
    button->TimerText = Engine::Ref<Engine::Text>(
        &Label(timer, "Time", {0, 2}, {180, 44}, UiStyle::CaptionSize, UiStyle::Ink, Face::Bold));
    button->Button = Engine::Ref<Engine::Button>(&face);
    return *button;
}

// The database, the signal dispatcher and the VIP service are fetched during this call, so they
// have to be registered first. The result goes to the caller, who owns the registration's handle.
Services::DisposableService VipScenes::RegisterPackVipOfferService() {
    using ServiceLocator::GameServices;
    auto config = std::make_shared<Economy::Vip::PackVipOfferConfig>();
    // The progression is looked up on each call and not captured, so it may be registered later
    // than this service. Without a progression, or for an id it does not know, the answer is null
    // and the model has to cope with that.
    config->classicPackage = [](const std::string& id) -> std::shared_ptr<const Content::PackageConfig> {
        auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
        if (!classic) return nullptr;
        auto package = classic->GetPackageResourcesProvider(id);
        return package ? package->PackageConfig() : nullptr;
    };
    Economy::Vip::PackVipOfferService::Dependencies deps;
    deps.model =
        std::make_shared<Economy::Vip::PackVipOfferModel>(config, GameServices::GetService<Persistence::IDatabase>());
    deps.signalDispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>();
    deps.vipService = GameServices::GetService<Economy::Vip::IVipService>();
    deps.showLoadingLocker = [] { UI::LoadingLocker::Show(true, Economy::Vip::PackVipOfferService::LoadingTimeOut); };
    deps.hideLoadingLocker = [] { UI::LoadingLocker::Hide(); };
    // The service gets the popup's opener as a function, so the economy code can show the offer
    // without depending on this screen.
    deps.openOfferPopup = &UIPackVipOfferPopup::Open;
    return Economy::Vip::PackVipOfferService::Register(std::move(deps));
}

void VipScenes::RegisterScenes() {
    using Type = VipOfferPopupGraphics::VipOfferType;
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupVip, SceneNames::PopupVip, &BuildVip);
    // UnlockAllDailies has no entry, so no scene is registered for it here.
    const std::pair<Type, const char*> themes[] = {{Type::UnlockAllPacks, "PopupVipOfferAllPacksLocaleKey"},
                                                   {Type::PlayOnAnyOrder, "PopupVipOfferAnyOrderLocaleKey"},
                                                   {Type::GetDailyRewards, "PopupVipOfferDailyRewardLocaleKey"},
                                                   {Type::ShowAllPerks, "PopupVipOfferFullLocaleKey"}};
    for (const auto& [type, key] : themes) {
        std::string bundle, scene;
        VipOfferPopupGraphics::SceneOf(type, bundle, scene);
        // The builder runs when the scene is loaded, after this loop and its table have gone, so
        // it captures copies. They are named variables because lambdas could not capture
        // structured bindings before C++20.
        const Type themeType = type;
        const std::string description = key;
        Engine::SceneManager::RegisterScene(
            bundle, scene, [themeType, description](Engine::Scene&) { BuildVipOffer(themeType, description); });
    }
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupVipLifetimeOffer, SceneNames::PopupVipLifetimeOffer,
                                        &BuildLifetimeOffer);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPackVipOffer, SceneNames::PopupPackVipOffer,
                                        &BuildPackVipOffer);
}

}  // namespace Quintara::Vip
