/*
 * Shows one time-limited package offer on a card and carries a purchase through to the success
 * popup. SetOffer fetches the services, hooks the buttons once and fills the view, which starts a
 * once-a-second countdown. A buy tap hands the offer to the campaign progression, whose answer
 * comes back later through a callback. Success is written to the progress store first, then
 * signalled, then shown to the player. A tap must pass two flags: the card's own, and the
 * inherited one that the strip turns off during a drag.
 */
#include "screens/special/SpecialCampaignBlockOffer.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "campaigns/MapSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "campaigns/special/SpecialCampaignPackageOffer.h"
#include "content/config/PackageConfig.h"
#include "economy/shop/KVProductExtension.h"
#include "economy/store/KVProduct.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/buypack/PackIconSprite.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/special/MapSpecialLoaderGraphics.h"
#include "screens/special/SpecialPackageBoughtSignal.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Special {

using ServiceLocator::GameServices;

namespace {

// The package's progress row says bought, created when it is missing: a package bought through
// an offer is owned whatever the product's credits say.
void MarkPackageBought(const std::string& packageId, Campaign::ISpecialCampaignProgression* campaign) {
    // The resource provider is the first choice, so that the progress object the campaign hands
    // out carries the purchase. Without a campaign or a provider, the row is written straight to
    // the database.
    auto provider = campaign ? campaign->GetPackageResourcesProvider(packageId) : nullptr;
    if (provider) {
        provider->PackProgressDao().Buy();
        return;
    }
    auto database = Persistence::DatabaseUtils::LocateDatabase();
    if (!database) return;
    auto row = database->GetObjectOrDefault<Persistence::PackProgressDao>("Id", packageId);
    // Starting from the stored row keeps its other fields as they were; a missing row starts from
    // the defaults.
    Persistence::PackProgressDao bought = row ? *row : Persistence::PackProgressDao{};
    bought.Id = packageId;
    bought.Bought = true;
    database->InsertData(bought);
}

}  // namespace

// Scans the format once and swaps each known place for its number. With the default format, 93784
// seconds give "1d 02:03:04".
std::string SpecialCampaignBlockOffer::FormatRemaining(const std::string& format, std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Days are not wrapped, the other parts are: for 93784 seconds this gives 1, then 26 % 24 = 2,
    // 1563 % 60 = 3 and 4.
    const std::int64_t parts[] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        // A brace that is never closed counts as plain text and is copied like any other
        // character.
        const size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            text += format[i];
            continue;
        }
        const std::string place = format.substr(i + 1, close - i - 1);
        const auto colon = place.find(':');
        const std::string index = place.substr(0, colon);
        // Only a single digit from 0 to 3 may index parts; any other place is copied out
        // unchanged, braces included.
        if (index.size() != 1 || index[0] < '0' || index[0] > '3') {
            text += format.substr(i, close - i + 1);
        } else {
            std::string value = std::to_string(parts[index[0] - '0']);
            // The width is the number of characters after the colon: "1:00" has 4, less the
            // colon's position 1 and the colon itself, so 2. A shorter value gets leading zeros, a
            // longer one is never cut.
            const size_t width = colon == std::string::npos ? 0 : place.size() - colon - 1;
            if (value.size() < width) value.insert(0, width - value.size(), '0');
            text += value;
        }
        // Jumps to the closing brace; the loop's own step then moves past it.
        i = close;
    }
    return text;
}

std::int64_t SpecialCampaignBlockOffer::RemainingSeconds() const {
    if (!OfferInfo) return 0;
    const auto remaining = std::chrono::duration_cast<std::chrono::seconds>(OfferInfo->RemainingTime()).count();
    return remaining > 0 ? static_cast<std::int64_t>(remaining) : 0;
}

// May be called again with another offer: services and view are refreshed, but the buttons keep
// their first subscriptions. These read OfferInfo at the moment of the tap, so they follow the new
// offer. A null offer leaves the view as it was.
void SpecialCampaignBlockOffer::SetOffer(std::shared_ptr<Campaign::SpecialCampaignPackageOffer> offer) {
    OfferInfo = std::move(offer);
    specialCampaignProgression = GameServices::GetService<Campaign::ISpecialCampaignProgression>();
    vipService = GameServices::GetService<Economy::Vip::IVipService>();
    if (!isViewInitialized) {
        // The handlers hold a Ref instead of a bare pointer, so a click that arrives after the
        // card is gone finds null and does nothing.
        Engine::Ref<SpecialCampaignBlockOffer> self(this);
        if (auto* buy = BuyButton.Get())
            buyClick_ = buy->onClick.Subscribe([self] {
                if (auto* card = self.Get()) card->OnClickBuyPack();
            });
        if (auto* vip = BecomeVipButton.Get())
            vipClick_ = vip->onClick.Subscribe([self] {
                if (auto* card = self.Get()) card->OnClickBecomeVip();
            });
        isViewInitialized = true;
    }
    RefreshView();
}

void SpecialCampaignBlockOffer::RefreshView() {
    if (!OfferInfo) return;
    const bool vip = vipService && vipService->IsVip();
    const auto config = OfferInfo->SpecialPackageConfig();
    if (auto* title = PackTitle.Get(); title && config) title->SetKey(config->GetTitleLocaleKey());
    if (auto* image = PackImage.Get(); image && config) {
        auto sprite = BuyPack::PackIconSprite(config->Icon.Sprite);
        image->sprite = sprite;
        image->preserveAspect = true;
        // Without a sprite the image is made fully transparent, so no blank white square shows in
        // the cover's place.
        image->color = sprite ? Engine::Color::white() : Engine::Color(1, 1, 1, 0);
    }
    // The VIP button and the regular price exclude each other: a VIP sees the price that is not
    // paid, others see the way to become VIP.
    if (auto* become = BecomeVipButton.Get()) become->gameObject()->SetActive(!vip);
    if (auto* asVip = PriceAsVip.Get()) asVip->gameObject()->SetActive(vip);
    // A product the shop lacks is never priced: its label stays as the scene left it.
    const auto nonVipProduct = OfferInfo->ProductAsNonVip();
    // The regular product gates both labels. A VIP whose own product is missing still gets the
    // regular price in PriceAsVip, while PriceText is left alone.
    if (nonVipProduct) {
        const auto vipProduct = OfferInfo->ProductAsVip();
        if (auto* asVip = PriceAsVip.Get())
            asVip->text = Economy::KVProductExtension::LocalizationPrice(*nonVipProduct);
        if (auto* price = PriceText.Get()) {
            if (!vip)
                price->text = Economy::KVProductExtension::LocalizationPrice(*nonVipProduct);
            else if (vipProduct)
                price->text = Economy::KVProductExtension::LocalizationPrice(*vipProduct);
        }
    }
    if (auto* description = PackDescriptionLocalize.Get(); description && config) {
        // Clearing first keeps the level count the only value when the view is refreshed again.
        description->ClearValues();
        description->InsertValue(std::to_string(config->LevelIds.size()));
    }
    // The first text is written at once, without waiting for the first tick. A countdown already
    // running is kept, so two never run side by side; a newly set offer then shows its time at the
    // next tick.
    if (!updateTimerRoutine && UpdateTimer()) updateTimerRoutine = StartRoutine(UpdateTimerRoutine());
}

bool SpecialCampaignBlockOffer::UpdateTimer() {
    if (!OfferInfo) return false;
    // With 0.4 seconds left this is 0, yet the check below still passes: zeros are written and the
    // result is false, which ends the countdown.
    const auto left = RemainingSeconds();
    // The last second shows 00:00:00 and ends the countdown; a time already up keeps the text.
    if (OfferInfo->RemainingTime() <= std::chrono::seconds::zero()) return false;
    if (auto* timer = TimerText.Get()) timer->text = FormatRemaining(TimerFormat, left);
    return left > 0;
}

Engine::Routine SpecialCampaignBlockOffer::UpdateTimerRoutine() {
    while (true) {
        // Waits in real time, so a changed game time scale does not slow the countdown.
        co_await Engine::WaitForSecondsRealtime(1.0f);
        if (!UpdateTimer()) break;
    }
    // An empty handle makes IsCountdownRunning false and lets a later RefreshView start a new
    // countdown.
    updateTimerRoutine = {};
}

// Hides the base method of the same name, which is not virtual: a call through a
// SpecialCampaignBlock reference sets only the inherited flag and leaves the look alone.
void SpecialCampaignBlockOffer::SetInteractable(bool value) {
    interactable = value;
    isInteractable = value;
    // The colours are captured only when the counts differ. Capturing on each call would record
    // the grey of an already greyed card as its own colour.
    if (ownColours_.size() != grayableImages.size()) {
        ownColours_.clear();
        for (auto& image : grayableImages) ownColours_.push_back(image ? image->color : Engine::Color::white());
    }
    // The cover can be in this list too; when it has a sprite, its colour is set again after the
    // loop.
    for (size_t i = 0; i < grayableImages.size(); ++i)
        if (auto* image = grayableImages[i].Get()) {
            const auto own = ownColours_[i];
            // The weights add up to 1, so white stays white, while pure red becomes a grey of 0.3.
            // The alpha is kept.
            const float grey = 0.3f * own.r + 0.59f * own.g + 0.11f * own.b;
            image->color = value ? own
                                 : Engine::Color(GrayscaleMaterial.r * grey, GrayscaleMaterial.g * grey,
                                                 GrayscaleMaterial.b * grey, own.a);
        }
    // A tint cannot take the colour out of the picture: a greyed card shows it faded.
    if (auto* picture = PackImage.Get(); picture && picture->sprite)
        picture->color = Engine::Color(1, 1, 1, value ? 1.0f : 0.45f);
    if (auto* buy = BuyButton.Get()) buy->interactable = value;
    if (auto* become = BecomeVipButton.Get()) become->interactable = value;
    if (auto* content = ContentText.Get()) content->SetActive(value);
    if (auto* disabled = DisabledText.Get()) disabled->SetActive(!value);
}

// Call it while the images wear their normal colours: the saved ones are dropped and the next
// SetInteractable takes the current ones as own. Inactive images are included.
void SpecialCampaignBlockOffer::CollectGrayableImages() {
    grayableImages.clear();
    ownColours_.clear();
    for (auto* image : gameObject()->GetComponentsInChildren<Engine::Image>(true)) grayableImages.emplace_back(image);
}

void SpecialCampaignBlockOffer::OnClickBuyPack() {
    if (!interactable || !isInteractable || !OfferInfo || !specialCampaignProgression) return;
    // The answer may come after the card is destroyed. The Ref detects that, and the shared
    // campaign pointer keeps the progression alive for the fallback.
    Engine::Ref<SpecialCampaignBlockOffer> self(this);
    auto campaign = specialCampaignProgression;
    specialCampaignProgression->Buy(
        OfferInfo, [self, campaign](bool succeeded, std::shared_ptr<Campaign::SpecialCampaignPackageOffer> offer,
                                    Economy::IAPFailureReason reason) {
            if (auto* card = self.Get()) {
                card->OnPackBought(succeeded, std::move(offer), reason);
                return;
            }
            // The card is gone before the store answered: the package is still the player's.
            if (succeeded && offer) MarkPackageBought(offer->Config().PackageId, campaign.get());
        });
}

void SpecialCampaignBlockOffer::OnClickBecomeVip() {
    if (!interactable || !isInteractable) return;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupVip, Constants::SceneNames::PopupVip,
                          Engine::LoadSceneMode::Additive);
    if (OnRequestClose.Count() > 0) OnRequestClose.Invoke();
}

void SpecialCampaignBlockOffer::OnPackBought(bool succeeded,
                                             std::shared_ptr<Campaign::SpecialCampaignPackageOffer> offer,
                                             Economy::IAPFailureReason) {
    // The reason for the failure is not used: each failure, and a success without an offer, opens
    // the same popup.
    if (!succeeded || !offer) {
        Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
        return;
    }
    // From here on the returned offer is read, not OfferInfo, which SetOffer may have replaced
    // while the store was working.
    const std::string packageId = offer->Config().PackageId;
    // Must come before the signal, so that listeners who look up the progress already find the
    // package bought.
    MarkPackageBought(packageId, specialCampaignProgression.get());
    SpecialPackageBoughtSignal signal;
    signal.PackageId = packageId;
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) dispatcher->Dispatch(signal);
    const auto config = offer->SpecialPackageConfig();
    const std::string levels = std::to_string(config ? config->LevelIds.size() : 0);
    // The popup's callback captures copies and not the card, because the popup can outlive it.
    auto campaign = specialCampaignProgression;
    Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PopupPurchaseSuccessSceneArguments::Create(
        Popups::PurchaseFeedbackMessageEnum::PackVipOffer,
        [campaign, packageId] {
            if (campaign) campaign->GoToCampaignScene(Campaign::MapSceneArguments::Create(packageId));
            // Over the special map itself the loader opens nothing: the map shows the package owned.
            if (auto* map = Engine::FindObjectOfType<MapSpecialLoaderGraphics>()) map->Reload(packageId);
        },
        {levels}));
}

void SpecialCampaignBlockOffer::OnDestroy() {
    buyClick_ = {};
    vipClick_ = {};
    // The countdown routine works on this object directly, without a Ref, so it has to stop before
    // the card goes.
    if (updateTimerRoutine) StopRoutine(updateTimerRoutine);
    updateTimerRoutine = {};
    SpecialCampaignBlock::OnDestroy();
}

}  // namespace Quintara::Special
