/*
 * Opens the VIP coins popup and writes the day's amount into its title. OpenPopup loads the scene
 * additively through the scene loader service; once the popup awakes, a routine asks the VIP
 * service for the amount. A missing service is logged and ends the step, so without a VIP service
 * the popup still opens, with no amount inserted.
 */
#include "screens/popups/PopupVipDailyRewardGraphics.h"

#include <string>

#include "engine/core/Debug.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Popups {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

void PopupVipDailyRewardGraphics::OpenPopup() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("PopupVipDailyRewardGraphics: no scene loader to open the popup");
        return;
    }
    loader->LoadScene(AssetBundleNames::PopupVipEarnedCoins, SceneNames::PopupVipEarnedCoins,
                      Engine::LoadSceneMode::Additive);
}

void PopupVipDailyRewardGraphics::OnAwake() { StartRoutine(ShowAmount()); }

Engine::Routine PopupVipDailyRewardGraphics::ShowAmount() {
    // Waiting for the end of the frame lets the code that builds the scene assign titleLabel after
    // this component has awoken.
    co_await Engine::EndOfFrame();
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    if (!vip) {
        Engine::Debug::LogWarning("PopupVipDailyRewardGraphics: no VIP service to tell the amount");
        co_return;
    }
    if (titleLabel) titleLabel->InsertValue(std::to_string(vip->GetDailyRewardAmount()));
}

}  // namespace Quintara::Popups
