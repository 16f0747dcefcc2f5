#include "puzzle/powerups/PopupPowerupOffer.h"

#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

void PopupPowerupOffer::OpenPopup(std::shared_ptr<PowerupOfferSceneArg> args) {
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(PowerupOfferSceneArg::BundleName, PowerupOfferSceneArg::SceneName,
                          Engine::LoadSceneMode::Additive, std::move(args));
}

}  // namespace Quintara::Nonogram
