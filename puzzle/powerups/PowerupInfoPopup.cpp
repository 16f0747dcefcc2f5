/*
 * Maps a powerup type to the bundle and scene of its popup, then loads that scene on top of the
 * running ones. The seen mark is written before the lookup, so it is kept even when the build
 * lacks the scene or no loader is registered.
 */
#include "puzzle/powerups/PowerupInfoPopup.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "persistence/dao/PowerupDao.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {
std::pair<std::string, std::string> SceneOf(PowerupType type) {
    switch (type) {
        case PowerupType::ScatterReveal:
            return {AssetBundleNames::PopupPowerupScatterReveal, SceneNames::PopupPowerupScatterReveal};
        case PowerupType::RandomLine:
            return {AssetBundleNames::PopupPowerupRandomLine, SceneNames::PopupPowerupRandomLine};
        case PowerupType::ChooseLine:
            return {AssetBundleNames::PopupPowerupChooseLine, SceneNames::PopupPowerupChooseLine};
        case PowerupType::ErrorScan:
            return {AssetBundleNames::PopupPowerupErrorScan, SceneNames::PopupPowerupErrorScan};
    }
    // A type without a case ends here; its empty scene name makes OpenPopup return before it asks
    // the scene manager.
    return {};
}
}  // namespace

void PowerupInfoPopup::OpenPopup(PowerupType type) {
    Persistence::PowerupDao::PersistPowerupTutorialSeen(type);
    const auto [bundle, scene] = SceneOf(type);
    if (scene.empty()) return;
    if (!Engine::SceneManager::HasScene(bundle, scene)) {
        Engine::Debug::LogWarning("[PowerupInfoPopup] This build has no information popup " + scene + ".");
        return;
    }
    // The loader is looked up on each call; with none registered the popup is skipped without a
    // log entry.
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(bundle, scene, Engine::LoadSceneMode::Additive, nullptr);
}

}  // namespace Quintara::Nonogram
