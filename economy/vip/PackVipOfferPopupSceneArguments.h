#pragma once
#include <functional>
#include <memory>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Economy::Vip {

class IPackVipOfferService;

// What the pack-VIP offer popup is opened with: the service whose offer it shows and what runs
// when it closes.
class PackVipOfferPopupSceneArguments : public SceneManagement::SceneArguments {
public:
    std::function<void()> OnClose;
    std::shared_ptr<IPackVipOfferService> PackVipOfferService;

    static std::shared_ptr<PackVipOfferPopupSceneArguments> Create(std::shared_ptr<IPackVipOfferService> service,
                                                                   std::function<void()> onClose) {
        auto args = std::make_shared<PackVipOfferPopupSceneArguments>();
        args->PackVipOfferService = std::move(service);
        args->OnClose = std::move(onClose);
        return args;
    }
};

}  // namespace Quintara::Economy::Vip
