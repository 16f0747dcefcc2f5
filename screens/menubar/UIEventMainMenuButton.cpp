#include "screens/menubar/UIEventMainMenuButton.h"

#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::MenuBar {

using ServiceLocator::GameServices;

void UIEventMainMenuButton::Start() {
    campaign = Campaign::CampaignType::Erased;
    UIMainMenuButton::Start();
    UpdateUI();
}

void UIEventMainMenuButton::UpdateUI() {
    auto erased = GameServices::GetService<Campaign::IErasedLevelCampaignProgression>();
    if (auto* mark = cta.Get()) mark->SetActive(erased && erased->Persistence().FirstTime());
}

void UIEventMainMenuButton::OnMenuButtonClick() {
    if (IsSelected()) return;
    InvokeOnClickEvent(this);
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::MapEvent, Constants::SceneNames::MapEvent,
                          Engine::LoadSceneMode::Single, nullptr);
}

}  // namespace Quintara::MenuBar
