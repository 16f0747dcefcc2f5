/*
 * Ties the button to the erased-level campaign, but opens the event map by a direct scene load
 * instead of the base class's campaign lookup. A click on an unselected button is counted,
 * reported, raised to the OnClick listeners and then answered with the load, in that order.
 * UpdateUI only switches the cta mark.
 */
#include "screens/menubar/UIEventMainMenuButton.h"

#include "analytics/KVAnalytics.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "persistence/prefs/KVPlayerPrefs.h"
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
    // The new-feature mark waits until the event can be played: a locked event calls for nothing.
    if (auto* mark = cta.Get()) mark->SetActive(erased && erased->IsEnabled() && erased->Persistence().FirstTime());
}

void UIEventMainMenuButton::OnMenuButtonClick() {
    if (IsSelected()) return;
    // The clicks are counted over the install's whole life.
    const int clicks = Persistence::KVPlayerPrefs::Get<int>(EVENTS_BUTTON_CLICKED, 0) + 1;
    // Uses the raised count, so the event sent next includes this click: the first one reports 1.
    Persistence::KVPlayerPrefs::Set<int>(EVENTS_BUTTON_CLICKED, clicks);
    Analytics::KVAnalytics::Instance().SendEvent(
        "event_screen_button_clicked", {KVKit::AnalyticsParameter("count_clicks", static_cast<double>(clicks))});
    // Raised before the load, so the bar has recorded this button by the time the active scene
    // changes.
    InvokeOnClickEvent(this);
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::MapEvent, Constants::SceneNames::MapEvent,
                          Engine::LoadSceneMode::Single, nullptr);
}

}  // namespace Quintara::MenuBar
