/*
 * Loads the shop popup's scene on top of the current ones and reports the opening, with its
 * reason, to analytics.
 */
#include "economy/ShopPopupOpener.h"

#include "analytics/QuintaraAmplitudeAnalytics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy {

using Constants::AssetBundleNames;
using Constants::SceneNames;

void ShopPopupOpener::OpenPopup(const std::string& shopOpenReason) {
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupShop, SceneNames::PopupShop, Engine::LoadSceneMode::Additive, nullptr);
    // This stands outside the condition, so the event is sent even when no scene loader is
    // registered.
    Analytics::QuintaraAmplitudeAnalytics::ShoppingOpened::Send(shopOpenReason);
}

}  // namespace Quintara::Economy
