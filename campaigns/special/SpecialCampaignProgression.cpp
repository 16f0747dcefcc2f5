/*
 * Runs the special campaign: it loads the packages, counts the finished ones, builds and sells the
 * offers and opens the campaign's scenes. The constructor reads the offers record, and Init then
 * fills the map of package providers, which the lookups, the completion count and the list of
 * bought packages rest on. Until Init has run, and again after Dispose, that map is empty and
 * package lookups give null. The object must be owned by a shared_ptr, since several methods call
 * shared_from_this.
 */
#include "campaigns/special/SpecialCampaignProgression.h"

#include <utility>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/campaigns/ICampaignResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/KVProduct.h"
#include "engine/core/Debug.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Campaign {

using ServiceLocator::GameServices;

namespace {

// One cover is shared by all instances of the class. Show and Hide may each be empty, so they are
// tested before every call.
SpecialCampaignProgression::PurchaseCover& Cover() {
    static SpecialCampaignProgression::PurchaseCover cover;
    return cover;
}

std::shared_ptr<SceneManagement::ISceneLoader> SceneLoader() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) Engine::Debug::LogError("[SpecialCampaignProgression] No scene loader is registered");
    return loader;
}

// A player counts as not VIP when no VIP service is registered.
bool PlayerIsVip() {
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    return vip && vip->IsVip();
}

}  // namespace

SpecialCampaignProgression::SpecialCampaignProgression(
    std::shared_ptr<Content::ICampaignResourcesProvider> resourcesProvider)
    : resourcesProvider_(std::move(resourcesProvider)) {
    // Without a remote config service offersConfig_ stays empty, and then RequiredStars is 0 and
    // there are no offers and no rewards.
    if (auto remoteConfig = GameServices::GetService<KVKit::IRemoteConfig>())
        offersConfig_ = remoteConfig->GetValue<SpecialCampaignOffersConfig>(SpecialCampaignOffersConfig::Key);
}

void SpecialCampaignProgression::SetPurchaseCover(PurchaseCover cover) { Cover() = std::move(cover); }

std::shared_ptr<Content::CampaignConfig> SpecialCampaignProgression::CampaignConfig() const {
    return resourcesProvider_ ? resourcesProvider_->Config() : nullptr;
}

KVKit::Task<void> SpecialCampaignProgression::Init() {
    // Keeps this object alive while the coroutine is suspended; the coroutine frame holds only a
    // plain this pointer by itself.
    auto self = shared_from_this();
    const auto config = CampaignConfig();
    // CampaignConfig is also null when there is no resources provider, so past this check
    // resourcesProvider_ is used without a test.
    if (!config)
        throw KVKit::InvalidOperationException(
            "[SpecialCampaignProgression] The special campaign has no campaign "
            "configuration");
    co_await CreatePackageResourcesProvidersFromList(config->CampaignPackageIds);
    co_await CreatePackageResourcesProvidersFromList(config->ExtraPackageIds);
    // Must follow both loads: the count walks the provider map, and a package added later would be
    // missing from it.
    RefreshCurrentProgression();
    co_await resourcesProvider_->CacheAllPackageConfigs();
}

// The ids come by value so that the coroutine frame owns its own list across each co_await.
// Packages load one after another, and one without a configuration is logged and skipped instead
// of failing the whole of Init. An id that comes up again replaces the provider made for it
// before.
KVKit::Task<void> SpecialCampaignProgression::CreatePackageResourcesProvidersFromList(std::vector<std::string> ids) {
    auto self = shared_from_this();
    for (const auto& id : ids) {
        auto packageConfig = co_await resourcesProvider_->LoadPackageConfig(id);
        if (packageConfig)
            packageResourcesProviders_[id] = std::make_shared<PackageResourcesProvider>(packageConfig, self);
        else
            Engine::Debug::LogWarning("[SpecialCampaignProgression] Package " + id +
                                      " has no configuration; it is left out of the campaign");
    }
}

void SpecialCampaignProgression::RefreshCurrentProgression() {
    // Starts again from zero, so repeated calls do not add up.
    currentCompletedPackages_ = 0;
    for (const auto& [id, provider] : packageResourcesProviders_)
        if (provider->GetPackageProgression().IsCompleted()) ++currentCompletedPackages_;
}

std::shared_ptr<PackageResourcesProvider> SpecialCampaignProgression::GetPackageResourcesProvider(
    const std::string& packageId) const {
    auto found = packageResourcesProviders_.find(packageId);
    return found == packageResourcesProviders_.end() ? nullptr : found->second;
}

void SpecialCampaignProgression::MarkLevelAsCompleted(const std::string& levelId, const std::string& packageId) {
    auto provider = GetPackageResourcesProvider(packageId);
    // An unknown package leaves the count as it was; the level id serves only for this message.
    if (!provider) {
        Engine::Debug::LogError("[SpecialCampaignProgression] Level " + levelId + " completed in package " + packageId +
                                ", which the campaign has no model of");
        return;
    }
    if (provider->IsCompleted()) ++currentCompletedPackages_;
}

int SpecialCampaignProgression::RequiredStars() const { return offersConfig_ ? offersConfig_->RequiredStars : 0; }

bool SpecialCampaignProgression::IsAvailable() const {
    auto classic = GameServices::GetService<IClassicCampaignProgression>();
    // The limit is inclusive: with 40 required, 40 stars open the campaign and 39 do not. Without
    // a classic campaign it stays closed even when 0 stars are required.
    return classic && classic->CurrentStars() >= RequiredStars();
}

std::vector<std::shared_ptr<SpecialCampaignPackageOffer>> SpecialCampaignProgression::GetPackageOffers() const {
    std::vector<std::shared_ptr<SpecialCampaignPackageOffer>> offers;
    if (!offersConfig_) return offers;
    auto self = shared_from_this();
    // Each offer takes the campaign's availability as it is built, so after the campaign opens a
    // fresh call is needed to get offers that can become available.
    for (const auto& offer : offersConfig_->Offers)
        offers.push_back(std::make_shared<SpecialCampaignPackageOffer>(self, offer));
    return offers;
}

// The VIP state is read at the moment of purchase, not when the offer was built. Both early
// returns come before the cover is shown, so no cover is left up without a purchase to hide it.
void SpecialCampaignProgression::Buy(std::shared_ptr<SpecialCampaignPackageOffer> offer, BuyCallback callback) {
    if (!offer) return;
    auto product = PlayerIsVip() ? offer->ProductAsVip() : offer->ProductAsNonVip();
    if (!product) return;
    if (Cover().Show) Cover().Show(PurchaseTimeOut);
    // The bought state is not written here: the package's credit, granted by the product, says it.
    Economy::QuintaraShop::BuyWithIAP(*product, [offer, callback](const Economy::QuintaraShop::PurchaseResult& result) {
        // The lambda holds the offer and the callback but not this, so the store's answer does not
        // need the campaign to be alive still. The callback runs before Hide, with the cover still
        // up.
        if (callback) callback(result.Succeeded, offer, result.FailureReason);
        if (Cover().Hide) Cover().Hide();
    });
}

std::optional<PackageRewardConfig> SpecialCampaignProgression::GetPackageRewardConfig(
    const std::string& packageId) const {
    // No record at all gives the same answer as a record without this package.
    if (!offersConfig_) return std::nullopt;
    auto found = offersConfig_->Rewards.find(packageId);
    if (found == offersConfig_->Rewards.end()) return std::nullopt;
    return found->second;
}

// Walks the configuration's id lists instead of the provider map, because the lists carry the
// order: campaign packages first, then the extra ones. Ids that got no provider in Init are passed
// over, and the bought flag is read at each call.
std::vector<std::shared_ptr<PackageResourcesProvider>> SpecialCampaignProgression::GetBoughtPackages() const {
    std::vector<std::shared_ptr<PackageResourcesProvider>> bought;
    const auto config = CampaignConfig();
    if (!config) return bought;
    auto collect = [&](const std::vector<std::string>& ids) {
        for (const auto& id : ids)
            if (auto provider = GetPackageResourcesProvider(id); provider && provider->PackProgressDao().Bought)
                bought.push_back(provider);
    };
    collect(config->CampaignPackageIds);
    collect(config->ExtraPackageIds);
    return bought;
}

// Without a scene loader the error is logged and the current scene stays.
void SpecialCampaignProgression::GoToCampaignScene(std::shared_ptr<SceneManagement::SceneArguments> args) {
    if (auto loader = SceneLoader())
        loader->LoadScene(Constants::AssetBundleNames::MapSpecial, Constants::SceneNames::MapSpecial,
                          Engine::LoadSceneMode::Single, std::move(args));
}

void SpecialCampaignProgression::GoToLevelSelectScene(std::shared_ptr<PackageResourcesProvider> package) {
    auto args = std::make_shared<LevelSelectSceneArguments>();
    // A null package is allowed: the id and the campaign type keep their defaults, while the
    // campaign itself is still handed over.
    if (package) {
        args->packageId = package->Id;
        args->campaignType = CampaignType::Special;
    }
    // The move leaves package null, so its Id has to be read before this line.
    args->PackageResourcesProvider = std::move(package);
    args->CampaignProgression = shared_from_this();
    if (auto loader = SceneLoader())
        loader->LoadScene(Constants::AssetBundleNames::LevelSelect, Constants::SceneNames::LevelSelect,
                          Engine::LoadSceneMode::Single, args);
}

// The providers are disposed before the map lets go of them, since other holders of the shared
// pointers may keep them alive. Offers still held by callers then find no provider here and read
// their bought state from the database.
void SpecialCampaignProgression::Dispose() {
    if (resourcesProvider_) resourcesProvider_->Dispose();
    for (auto& [id, provider] : packageResourcesProviders_) provider->Dispose();
    packageResourcesProviders_.clear();
}

}  // namespace Quintara::Campaign
