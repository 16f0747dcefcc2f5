#include "economy/ShopPopupGraphics.h"

#include <memory>

#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy {

namespace {
// The shop popup is opened with the reason it was opened for.
class ShopSceneArguments : public SceneManagement::SceneArguments {
public:
    std::string OpenReason;
};
}  // namespace

void ShopPopupGraphics::OpenPopup(const std::string& shopOpenReason) {
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>()) {
        auto args = std::make_shared<ShopSceneArguments>();
        args->OpenReason = shopOpenReason;
        loader->LoadScene("popup-shop", "PopupShop", Engine::LoadSceneMode::Additive, args);
    }
}

}  // namespace Quintara::Economy
