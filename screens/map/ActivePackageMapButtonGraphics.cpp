/*
 * Drives the map button of a package still in play: Setup stores the package and its price,
 * UpdateUI gathers purchase, progress and balance, ComputeLook turns them into a Look without
 * touching the scene, and UpdateUI then copies that Look onto whichever widgets are wired. A tap
 * goes to the shop, to the buy popup or to the level list, using the same price test as the
 * display. The popup opener is one static function shared by the buttons, and decoded icons are
 * shared through a static cache that the completed-package button uses too.
 */
#include "screens/map/ActivePackageMapButtonGraphics.h"

#include <map>
#include <stdexcept>

#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "economy/ShopPopupOpener.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/map/MapClip.h"

namespace Quintara::Map {

namespace {
ActivePackageMapButtonGraphics::BuyPackPopupOpener& Opener() {
    static ActivePackageMapButtonGraphics::BuyPackPopupOpener opener;
    return opener;
}
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

std::shared_ptr<Engine::Sprite> PackageIconSprite(const Content::PackageConfig* config) {
    if (!config || !config->Icon.Sprite) return nullptr;
    // Decoded once per picture; the map draws the same icons on every visit. An entry counts only
    // while its picture lives, so a new picture at a freed one's address is decoded afresh.
    struct Decoded {
        // Both pointers are weak, so the cache keeps neither picture nor sprite alive; once the
        // last user drops the sprite, the next request decodes it again.
        std::weak_ptr<Engine::SpriteAsset> asset;
        std::weak_ptr<Engine::Sprite> sprite;
    };
    static std::map<const Engine::SpriteAsset*, Decoded> decoded;
    const auto* asset = config->Icon.Sprite.get();
    // A matching address is not enough: lock() gives null for a dead picture, which differs from
    // the non-null one in the configuration.
    if (auto it = decoded.find(asset); it != decoded.end() && it->second.asset.lock() == config->Icon.Sprite)
        if (auto sprite = it->second.sprite.lock()) return sprite;
    std::string reason;
    auto texture = Engine::Texture::DecodePng(asset->pngBytes(), config->Icon.Name, &reason);
    if (!texture) {
        Engine::Debug::LogWarning("[Map] The icon of " + config->Id + " could not be decoded: " + reason);
        return nullptr;
    }
    auto sprite = Engine::Sprite::Create(
        texture, Engine::Rect{0, 0, static_cast<float>(asset->width()), static_cast<float>(asset->height())});
    // Overwrites a stale entry under the same address. A failed decode returns earlier and stores
    // nothing, so it is tried again on the next call.
    decoded[asset] = {config->Icon.Sprite, sprite};
    return sprite;
}

void ActivePackageMapButtonGraphics::SetBuyPackPopupOpener(BuyPackPopupOpener opener) { Opener() = std::move(opener); }
void ActivePackageMapButtonGraphics::ResetForTesting() { Opener() = nullptr; }

// With costs active, a cost of 50, no purchase and 3 of 12 levels done, the holder is NotBought,
// only the price group is on and the text is 3/12; once bought, the holder follows isVip and the
// two groups swap.
ActivePackageMapButtonGraphics::Look ActivePackageMapButtonGraphics::ComputeLook(bool costsActive, int cost,
                                                                                 bool bought, bool isVip, int completed,
                                                                                 int total, bool enoughSC) {
    Look look;
    const Holder active = isVip ? Holder::VipActive : Holder::NonVipActive;
    if (costsActive && cost > 0) {
        look.holder = bought ? active : Holder::NotBought;
        look.activeGroup = bought;
        look.notBoughtGroup = !bought;
    } else {
        // The groups keep the defaults of Look here, active shown and price hidden, so a free
        // package looks owned even when bought is false.
        look.holder = active;
    }
    look.progressText = std::to_string(completed) + "/" + std::to_string(total);
    look.progress = ProgressValue(completed, total);
    look.costText = std::to_string(cost);
    look.enoughSC = enoughSC;
    look.newlyUnlockedAlert = completed <= 0;
    return look;
}

void ActivePackageMapButtonGraphics::Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
                                           std::shared_ptr<Campaign::IMapCampaignProgression> progression) {
    PackageMapButtonGraphics::Setup(std::move(packageProvider), std::move(progression));
    packageStatus = PackageStatus::Active;
    // The price is -1 without a package; CostsApply needs one above zero, so such a button never
    // asks for payment. It has to be set before UpdateUI, which reads it.
    packageSCCost = packageResourcesProvider ? packageResourcesProvider->Cost() : -1;
    UpdateUI();
}

bool ActivePackageMapButtonGraphics::CostsApply() const {
    const auto& record = campaignProgression ? campaignProgression->PackageCostRemoteConfig() : std::nullopt;
    return record && record->IsActive && packageSCCost > 0;
}

void ActivePackageMapButtonGraphics::UpdateUI() {
    const bool bought = packageResourcesProvider && packageResourcesProvider->PackProgressDao().Bought;
    const bool vip = packageResourcesProvider && packageResourcesProvider->IsVip();
    const auto progression =
        packageResourcesProvider ? packageResourcesProvider->GetPackageProgression() : Campaign::PackageProgression{};
    look_ = ComputeLook(CostsApply(), packageSCCost, bought, vip, progression.CurrentCompletedLevels,
                        progression.TotalLevelCount, Economy::SoftCurrencyLib::HasEnoughSoftCurrency(packageSCCost));
    if (auto* holder = holderImage.Get()) {
        const auto& l = look_.holder == Holder::NotBought   ? notBoughtHolderSprite
                        : look_.holder == Holder::VipActive ? vipActiveHolderSprite
                                                            : nonVipActiveHolderSprite;
        holder->sprite = l.sprite;
        holder->color = l.color;
    }
    Show(activeGroup, look_.activeGroup);
    Show(notBoughtGroup, look_.notBoughtGroup);
    if (auto* icon = packageIcon.Get()) {
        icon->sprite = PackageIconSprite(packageConfig.get());
        // With no sprite the alpha drops to 0, so a missing or undecodable icon leaves nothing
        // visible.
        icon->color = Engine::Color(1, 1, 1, icon->sprite ? 1.0f : 0.0f);
    }
    if (auto* text = progressionText.Get()) text->text = look_.progressText;
    if (auto* object = progressionSlider.Get())
        if (auto* slider = object->GetComponent<Engine::Slider>()) slider->SetValueWithoutNotify(look_.progress);
    for (const auto& label : costsText)
        if (auto* text = label.Get()) text->text = look_.costText;
    Show(enoughSCGroup, look_.enoughSC);
    Show(notEnoughSCGroup, !look_.enoughSC);
    if (look_.newlyUnlockedAlert) Show(newlyUnlockedAlert, true);
}

void ActivePackageMapButtonGraphics::OnClick() {
    PackageMapButtonGraphics::OnClick();
    // The purchase state is read again here rather than taken from look_, which dates from the
    // last UpdateUI.
    const bool bought = packageResourcesProvider && packageResourcesProvider->PackProgressDao().Bought;
    if (!bought && CostsApply()) {
        if (!Economy::SoftCurrencyLib::HasEnoughSoftCurrency(packageSCCost)) {
            Economy::ShopPopupOpener::OpenPopup("NotEnoughSC");
            return;
        }
        if (Opener()) {
            // The tap ends here without opening the level list; the close callback redraws the
            // button, so a purchase made in the popup shows.
            Opener()(packageResourcesProvider, campaignProgression, [this] { UpdateUI(); });
            return;
        }
        Engine::Debug::LogWarning("[Map] No buy-package popup is wired: " +
                                  (packageResourcesProvider ? packageResourcesProvider->Id : std::string()) +
                                  " opens its level selection");
    }
    OpenPackageList();
}

void ActivePackageMapButtonGraphics::OnBought() {
    UpdateUI();
    OpenPackageList();
}

void ActivePackageMapButtonGraphics::OnBoughtFail() {
    throw std::logic_error("ActivePackageMapButtonGraphics::OnBoughtFail is not implemented");
}

void ActivePackageMapButtonGraphics::PlayUnlockAnimation() {
    if (auto* clip = unlockAnimation.Get()) clip->Play();
}

// Play, the sample at 1.0 and Stop run within one call, so the clip is not left running over later
// frames.
void ActivePackageMapButtonGraphics::SetPackVisualAsCompleted() {
    if (auto* clip = unlockAnimation.Get()) {
        clip->Play();
        clip->Sample(1.0f);
        clip->Stop();
    }
}

}  // namespace Quintara::Map
