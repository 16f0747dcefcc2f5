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
#include "persistence/sql/IDatabase.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/popups/PopupKit.h"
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
using namespace ScreenParts;
using Popups::PopupKit::Card;

namespace {

constexpr float kWidth = Popups::PopupKit::kPopupWidth;
// Over the screens, as the popup base's popups.
constexpr int kPopupSortingOrder = 100;

Engine::Text& Key(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                  int fontSize, Engine::Color color, bool bold, const std::string& key) {
    auto& text = Label(parent, name, position, size, fontSize, color, bold);
    Localized(text, key);
    return text;
}

Engine::Ref<Engine::Button> Close(Engine::GameObject& panel, float height) {
    auto& close = IconButton(panel, "CloseButton", {kWidth / 2 - 112, height / 2 - 104}, UiSpriteNames::IconCross,
                             UiStyle::Secondary, UiStyle::Ink);
    return Engine::Ref<Engine::Button>(&close);
}

// A wide button with its caption above a price line.
Engine::Button& PriceButton(Engine::GameObject& panel, const std::string& name, float y, Engine::Color colour,
                            const std::string& captionKey, Engine::Text** price) {
    auto& button = SpriteButton(panel, name, {0, y}, {720, 180}, colour);
    Key(*button.gameObject(), "Caption", {0, 40 + kFaceLift}, {640, 64}, UiStyle::ButtonSize, UiStyle::OnColour, true,
        captionKey);
    *price = &Label(*button.gameObject(), "Price", {0, -30 + kFaceLift}, {640, 56}, UiStyle::BodySize,
                    UiStyle::OnColour, false);
    return button;
}

void BuildVip(Engine::Scene&) {
    constexpr float kHeight = 1500;
    auto* root = Engine::GameObject::Create(SceneNames::PopupVip);
    Stretch(*root);
    root->AddComponent<Engine::Canvas>()->sortingOrder = kPopupSortingOrder;
    auto& backdrop = Element(*root, "Backdrop", {0, 0}, {0, 0});
    Stretch(backdrop);
    SpriteImage(backdrop, "", UiStyle::Overlay, true);
    auto& panel = Element(*root, "Panel", {0, 0}, {kWidth, kHeight});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    auto* popup = root->AddComponent<VipPopupGraphics>();
    popup->returnButton = Close(panel, kHeight);
    const float top = kHeight / 2;
    SpriteImage(Element(panel, "Crown", {0, top - 170}, {160, 160}), UiSpriteNames::Crown, Engine::Color::white());
    Key(panel, "Title", {0, top - 320}, {760, 100}, UiStyle::TitleSize, UiStyle::Ink, true,
        "ShopPopupVipTitleLocaleKey");
    const char* perks[] = {"ShopPopupVipDescription1LocaleKey", "ShopPopupVipDescription2LocaleKey",
                           "PopupVipPerkAnyOrderLocaleKey"};
    for (int i = 0; i < 3; ++i) {
        auto& perk = Key(panel, "Perk" + std::to_string(i), {0, top - 440 - i * 80.0f}, {780, 70}, UiStyle::BodySize,
                         UiStyle::InkSoft, false, perks[i]);
        popup->animatedTexts.emplace_back(&perk);
    }
    popup->textAnimationSpeed = 0.03f;
    Engine::Text* price = nullptr;
    popup->subscriptionButton = Engine::Ref<Engine::Button>(
        &PriceButton(panel, "Subscription", -140, UiStyle::Primary, "PopupVipMonthlyLocaleKey", &price));
    popup->subscriptionPriceText = Engine::Ref<Engine::Text>(price);
    popup->lifetimeOfferButton = Engine::Ref<Engine::Button>(
        &PriceButton(panel, "Lifetime", -360, UiStyle::Gold, "PopupVipLifetimeLocaleKey", &price));
    popup->lifetimePriceText = Engine::Ref<Engine::Text>(price);
    auto& legal = Element(panel, "Legal", {0, -top + 110}, {800, 80});
    auto& privacy = SpriteButton(legal, "PrivacyPolicy", {-210, 0}, {400, 90}, UiStyle::Secondary);
    // The legal labels are long words in German: a smaller size keeps them off the button's edges.
    Key(*privacy.gameObject(), "Label", {0, kFaceLift / 2}, {360, 60}, 28, UiStyle::Accent, true,
        "PopupVipPrivacyLocaleKey");
    auto& terms = SpriteButton(legal, "TermsOfService", {210, 0}, {400, 90}, UiStyle::Secondary);
    Key(*terms.gameObject(), "Label", {0, kFaceLift / 2}, {360, 60}, 28, UiStyle::Accent, true,
        "PopupVipTermsLocaleKey");
    popup->privacyPolicyButton = Engine::Ref<Engine::Button>(&privacy);
    popup->termsServiceButton = Engine::Ref<Engine::Button>(&terms);
    auto& ios = Element(panel, "IosTerms", {0, -top + 220}, {800, 60});
    auto& android = Element(panel, "AndroidTerms", {0, -top + 220}, {800, 60});
    popup->iosTerms = Engine::Ref<Engine::GameObject>(&ios);
    popup->androidTerms = Engine::Ref<Engine::GameObject>(&android);
    popup->subscriptionPurchaseSuccessSceneArguments =
        Popups::PopupPurchaseSuccessSceneArguments::Create(Popups::PurchaseFeedbackMessageEnum::VIPMonthly, nullptr);
    popup->lifetimePurchaseSuccessSceneArguments =
        Popups::PopupPurchaseSuccessSceneArguments::Create(Popups::PurchaseFeedbackMessageEnum::VIPLifetime, nullptr);
}

void BuildVipOffer(VipOfferPopupGraphics::VipOfferType type, const std::string& descriptionKey) {
    std::string bundle, scene;
    VipOfferPopupGraphics::SceneOf(type, bundle, scene);
    constexpr float kHeight = 1100;
    auto* root = Engine::GameObject::Create(scene);
    auto* popup = root->AddComponent<VipOfferPopupGraphics>();
    auto& panel = Card(*root, *popup, bundle, scene);
    panel.rectTransform.sizeDelta = {kWidth, kHeight};
    const float top = kHeight / 2;
    auto& close = *Close(panel, kHeight);
    SpriteImage(Element(panel, "Crown", {0, top - 170}, {160, 160}), UiSpriteNames::Crown, Engine::Color::white());
    Key(panel, "Title", {0, top - 320}, {760, 100}, UiStyle::TitleSize, UiStyle::Ink, true,
        "ShopPopupVipTitleLocaleKey");
    auto& description =
        Key(panel, "Description", {0, 20}, {780, 240}, UiStyle::BodySize, UiStyle::InkSoft, false, descriptionKey);
    description.wrap = true;
    popup->descriptionText = Engine::Ref<Engine::Text>(&description);
    // Without a trial: the VIP button alone; with one: the trial above the VIP button.
    auto& without = Element(panel, "ButtonsWithoutTrial", {0, -top + 160}, {kWidth, 200});
    auto& vip = SpriteButton(without, "VipButton", {0, 0}, {600, 160}, UiStyle::Gold);
    Key(*vip.gameObject(), "Label", {0, kFaceLift}, {540, 90}, UiStyle::ButtonSize, UiStyle::OnColour, true,
        "ShopPopupVipButtonLocaleKey");
    auto& with = Element(panel, "ButtonsWithTrial", {0, -top + 240}, {kWidth, 360});
    auto& trial = SpriteButton(with, "TrialButton", {0, 90}, {600, 160}, UiStyle::Primary);
    Key(*trial.gameObject(), "Label", {0, kFaceLift}, {540, 90}, UiStyle::ButtonSize, UiStyle::OnColour, true,
        "PopupVipOfferTrialLocaleKey");
    auto& vip2 = SpriteButton(with, "VipButton", {0, -90}, {600, 140}, UiStyle::Gold);
    Key(*vip2.gameObject(), "Label", {0, kFaceLift}, {540, 80}, UiStyle::BodySize, UiStyle::OnColour, true,
        "ShopPopupVipButtonLocaleKey");
    with.SetActive(false);
    popup->bottomButtonsWithoutTrial = Engine::Ref<Engine::GameObject>(&without);
    popup->bottomButtonsWithTrial = Engine::Ref<Engine::GameObject>(&with);
    popup->trialButton = Engine::Ref<Engine::Button>(&trial);
    popup->vipButtons = {Engine::Ref<Engine::Button>(&vip), Engine::Ref<Engine::Button>(&vip2)};
    popup->subscriptionPurchaseSuccessSceneArguments =
        Popups::PopupPurchaseSuccessSceneArguments::Create(Popups::PurchaseFeedbackMessageEnum::VIPFreeTrial, nullptr);
    Engine::Ref<VipOfferPopupGraphics> self(popup);
    close.onClick.AddPermanentListener([self] {
        if (self) self->ClosePopup();
    });
}

void BuildLifetimeOffer(Engine::Scene&) {
    constexpr float kHeight = 1200;
    auto* root = Engine::GameObject::Create(SceneNames::PopupVipLifetimeOffer);
    auto* popup = root->AddComponent<VipLifetimeOfferGraphics>();
    auto& panel = Card(*root, *popup, AssetBundleNames::PopupVipLifetimeOffer, SceneNames::PopupVipLifetimeOffer);
    panel.rectTransform.sizeDelta = {kWidth, kHeight};
    const float top = kHeight / 2;
    popup->BackButton = Close(panel, kHeight);
    Key(panel, "Title", {0, top - 200}, {700, 100}, UiStyle::TitleSize, UiStyle::Ink, true,
        "PopupVipLifetimeOfferTitleLocaleKey");
    auto& badge = Element(panel, "Discount", {0, top - 400}, {280, 240});
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Primary);
    popup->DiscountText = Engine::Ref<Engine::Text>(
        &Label(badge, "Text", {0, 0}, {250, 200}, UiStyle::TitleSize, UiStyle::OnColour, true));
    popup->FullPriceText = Engine::Ref<Engine::Text>(
        &Label(panel, "FullPrice", {0, -20}, {500, 70}, UiStyle::BodySize, UiStyle::InkSoft, false));
    auto& strike = Element(panel, "Strike", {0, -20}, {170, 5});
    SpriteImage(strike, "", UiStyle::InkSoft);
    auto& buy = SpriteButton(panel, "BuyButton", {0, -180}, {600, 160}, UiStyle::Gold);
    popup->BuyButton = Engine::Ref<Engine::Button>(&buy);
    popup->PriceText = Engine::Ref<Engine::Text>(
        &Label(*buy.gameObject(), "Price", {0, kFaceLift}, {540, 90}, UiStyle::ButtonSize, UiStyle::OnColour, true));
    auto& timer = Element(panel, "Timer", {0, -top + 140}, {400, 90});
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Background);
    popup->TimerText =
        Engine::Ref<Engine::Text>(&Label(timer, "Text", {0, 2}, {360, 70}, UiStyle::BodySize, UiStyle::Ink, true));
}

void BuildPackVipOffer(Engine::Scene&) {
    constexpr float kHeight = 1560;
    auto* root = Engine::GameObject::Create(SceneNames::PopupPackVipOffer);
    auto* popup = root->AddComponent<UIPackVipOfferPopup>();
    auto& panel = Card(*root, *popup, AssetBundleNames::PopupPackVipOffer, SceneNames::PopupPackVipOffer);
    panel.rectTransform.sizeDelta = {kWidth, kHeight};
    const float top = kHeight / 2;
    popup->CloseButton = Close(panel, kHeight);
    Key(panel, "Title", {0, top - 200}, {680, 90}, UiStyle::TitleSize, UiStyle::Ink, true,
        "PopupPackVipOfferTitleLocaleKey");

    // The main package: its icon, name and levels, and its buy button.
    auto& icon = Element(panel, "MainPackIcon", {-250, top - 400}, {200, 200});
    popup->MainPackIcon = Engine::Ref<Engine::Image>(&SpriteImage(icon, UiSpriteNames::Star, Engine::Color::white()));
    auto& name = Label(panel, "MainPackTitle", {100, top - 370}, {480, 80}, UiStyle::ButtonSize, UiStyle::Ink, true);
    popup->MainPackTitle = Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(name, ""));
    auto& levels =
        Label(panel, "MainPackLevels", {100, top - 440}, {480, 60}, UiStyle::BodySize, UiStyle::InkSoft, false);
    popup->MainPackLevels =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(levels, "PopupPackVipOfferLevelsLocaleKey"));
    auto& buyMain = SpriteButton(panel, "BuyMainPack", {0, top - 610}, {600, 150}, UiStyle::Primary);
    popup->BuyMainPackButton = Engine::Ref<Engine::Button>(&buyMain);
    popup->MainPackPrice = Engine::Ref<Engine::Text>(&Label(*buyMain.gameObject(), "Price", {0, kFaceLift}, {540, 90},
                                                            UiStyle::ButtonSize, UiStyle::OnColour, true));

    // The bundle: one icon per package, its levels and its buy button.
    Key(panel, "BundleTitle", {0, -50}, {760, 80}, UiStyle::ButtonSize, UiStyle::Ink, true,
        "PopupPackVipOfferBundleLocaleKey");
    auto& icons = Element(panel, "BundleIcons", {0, -200}, {kWidth - 80, 200});
    auto& iconTemplate = Element(icons, "Template", {0, 0}, {170, 170});
    popup->BundleIconTemplate =
        Engine::Ref<Engine::Image>(&SpriteImage(iconTemplate, UiSpriteNames::Star, Engine::Color::white()));
    auto& bundleLevels = Label(panel, "BundleLevels", {0, -340}, {700, 60}, UiStyle::BodySize, UiStyle::InkSoft, false);
    popup->PackBundleLevels =
        Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(bundleLevels, "PopupPackVipOfferLevelsLocaleKey"));
    auto& buyBundle = SpriteButton(panel, "BuyPackBundle", {0, -480}, {600, 150}, UiStyle::Primary);
    popup->BuyPackBundleButton = Engine::Ref<Engine::Button>(&buyBundle);
    popup->BundlePackPrice = Engine::Ref<Engine::Text>(&Label(*buyBundle.gameObject(), "Price", {0, kFaceLift},
                                                              {540, 90}, UiStyle::ButtonSize, UiStyle::OnColour, true));

    auto& vip = SpriteButton(panel, "BecomeVip", {0, -top + 110}, {600, 130}, UiStyle::Gold);
    Key(*vip.gameObject(), "Label", {0, kFaceLift}, {540, 80}, UiStyle::BodySize, UiStyle::OnColour, true,
        "ShopPopupVipTitleLocaleKey");
    popup->BecomeVipButton = Engine::Ref<Engine::Button>(&vip);
}

}  // namespace

UIPackVipOfferButton& VipScenes::BuildPackVipOfferButton(Engine::GameObject& parent) {
    auto& holder = Element(parent, "PackVipOffer", {0, 0}, {300, 200});
    auto* button = holder.AddComponent<UIPackVipOfferButton>();
    auto& visual = Element(holder, "Visual", {0, 0}, {300, 200});
    auto& face = SpriteButton(visual, "SeeOffer", {0, 20}, {260, 150}, UiStyle::Primary);
    Key(*face.gameObject(), "Label", {0, kFaceLift}, {230, 80}, 36, UiStyle::OnColour, true,
        "PopupPackVipOfferButtonLocaleKey");
    auto& timer = Element(visual, "Timer", {0, -70}, {260, 60});
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Board);
    button->TimerText = Engine::Ref<Engine::Text>(&Label(timer, "Time", {0, 2}, {240, 48}, 32, UiStyle::Ink, true));
    button->SeeOfferButton = Engine::Ref<Engine::Button>(&face);
    button->Visual = Engine::Ref<Engine::GameObject>(&visual);
    visual.SetActive(false);
    return *button;
}

Services::DisposableService VipScenes::RegisterPackVipOfferService() {
    using ServiceLocator::GameServices;
    auto config = std::make_shared<PackVipOfferConfig>();
    config->classicPackage = [](const std::string& id) -> std::shared_ptr<const Content::PackageConfig> {
        auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>();
        if (!classic) return nullptr;
        auto package = classic->GetPackageResourcesProvider(id);
        return package ? package->PackageConfig() : nullptr;
    };
    PackVipOfferService::Dependencies deps;
    deps.model = std::make_shared<PackVipOfferModel>(config, GameServices::GetService<Persistence::IDatabase>());
    deps.signalDispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>();
    deps.vipService = GameServices::GetService<IVipService>();
    deps.showLoadingLocker = [] { UI::LoadingLocker::Show(true, PackVipOfferService::LoadingTimeOut); };
    deps.hideLoadingLocker = [] { UI::LoadingLocker::Hide(); };
    deps.openOfferPopup = &UIPackVipOfferPopup::Open;
    return PackVipOfferService::Register(std::move(deps));
}

void VipScenes::RegisterScenes() {
    using Type = VipOfferPopupGraphics::VipOfferType;
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupVip, SceneNames::PopupVip, &BuildVip);
    const std::pair<Type, const char*> themes[] = {{Type::UnlockAllPacks, "PopupVipOfferAllPacksLocaleKey"},
                                                   {Type::PlayOnAnyOrder, "PopupVipOfferAnyOrderLocaleKey"},
                                                   {Type::GetDailyRewards, "PopupVipOfferDailyRewardLocaleKey"},
                                                   {Type::ShowAllPerks, "PopupVipOfferFullLocaleKey"}};
    for (const auto& [type, key] : themes) {
        std::string bundle, scene;
        VipOfferPopupGraphics::SceneOf(type, bundle, scene);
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
