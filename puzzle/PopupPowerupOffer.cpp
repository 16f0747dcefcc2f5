/*
 * Opens the powerup offer by loading its scene additively, so the scenes already loaded stay;
 * without a scene loader service nothing opens and the arguments are dropped.
 */
#include "puzzle/PopupPowerupOffer.h"

#include "startup/GameServices.h"
#include "startup/ISceneLoader.h"

namespace Quintara::Nonogram {

void PopupPowerupOffer::OpenPopup(std::shared_ptr<PowerupOfferSceneArg> args) {
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(PowerupOfferSceneArg::BundleName, PowerupOfferSceneArg::SceneName, Engine::LoadSceneMode::Additive,
                          std::move(args));
}

}  // namespace Quintara::Nonogram
