#pragma once
#include <functional>
#include <memory>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Campaign {
class IMapCampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::BuyPack {

// What the buy-pack popup ("popup-buypack"/"PopupBuyPack") is opened with.
class BuyPackPopupSceneArguments : public SceneManagement::SceneArguments {
public:
    // Run when the popup closes; may be empty.
    std::function<void()> OnClose;
    // The package offered.
    std::shared_ptr<Campaign::PackageResourcesProvider> PackageResourcesProvider;
    // The map campaign that owns it.
    std::shared_ptr<Campaign::IMapCampaignProgression> CampaignProgression;

    static std::shared_ptr<BuyPackPopupSceneArguments> Create(
        std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider,
        std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression, std::function<void()> onClose) {
        auto args = std::make_shared<BuyPackPopupSceneArguments>();
        args->PackageResourcesProvider = std::move(packageResourcesProvider);
        args->CampaignProgression = std::move(campaignProgression);
        args->OnClose = std::move(onClose);
        return args;
    }
};

}  // namespace Quintara::BuyPack
