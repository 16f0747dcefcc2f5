/*
 * Opens the end-of-season popup and fills it from the scores it was opened with. OpenPopup passes
 * them to the scene loader as scene arguments; Start fetches them back under the same bundle and
 * scene names and works out the reward from them again. The stored season can't serve here, as it
 * is already closed and its score reset by then.
 */
#include "screens/surprise/UISurpriseLevelEndSeasonPopup.h"

#include <utility>

#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"
#include "framework/util/TextFormat.h"
#include "screens/surprise/SurpriseSeasonReward.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Surprise {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

void UISurpriseLevelEndSeasonPopup::OpenPopup(int bestScore, int currentScore, std::function<void()> onClose) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) return;
    loader->LoadScene(AssetBundleNames::PopupSurpriseLevelEndSeason, SceneNames::PopupSurpriseLevelEndSeason,
                      Engine::LoadSceneMode::Additive,
                      SurpriseLevelEndSeasonSceneArgs::Create(bestScore, currentScore, std::move(onClose)));
}

void UISurpriseLevelEndSeasonPopup::Start() {
    // The click handler holds a Ref and tests it, so a click after the popup is gone does nothing.
    Engine::Ref<UISurpriseLevelEndSeasonPopup> self(this);
    if (auto* close = CloseButton.Get())
        closeClick_ = close->onClick.Subscribe([self] {
            if (self) self->ClosePopup();
        });
    surpriseCampaignProgression = GameServices::GetService<Campaign::ISurpriseCampaignProgression>();
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        sceneArgs = std::dynamic_pointer_cast<SurpriseLevelEndSeasonSceneArgs>(loader->GetSceneArguments(
            AssetBundleNames::PopupSurpriseLevelEndSeason, SceneNames::PopupSurpriseLevelEndSeason));
    // Missing arguments, or ones of another type, leave the texts as built; the close button is
    // already wired by now.
    if (!sceneArgs) return;
    if (auto* text = CurrentScore.Get()) text->text = std::to_string(sceneArgs->CurrentScore);
    if (auto* text = BestScore.Get()) text->text = std::to_string(sceneArgs->BestScore);

    // This optional must outlive the call below, which gets a pointer into it.
    const auto& record = surpriseCampaignProgression ? surpriseCampaignProgression->RemoteConfig() : std::nullopt;
    const auto reward =
        SurpriseSeasonReward::For(record ? &*record : nullptr, sceneArgs->BestScore, sceneArgs->CurrentScore);
    if (auto* group = SCRewardGroup.Get()) group->SetActive(reward.has_value());
    if (reward) {
        // An amount of 150 reads " +150" in the default format.
        if (auto* value = SCRewardValue.Get()) value->text = KVKit::TextFormat::Format(SCRewardFormat, reward->Amount);
        if (auto* desc = DescLocalize.Get())
            desc->SetKey(reward->BeatBestScore ? BestScoreDescLocaleKey : NotBestScoreDescLocaleKey);
        if (auto* label = CloseButtonTextLocalize.Get())
            label->SetKey(reward->BeatBestScore ? BestScoreCloseButtonLocaleKey : NotBestScoreCloseButtonLocaleKey);
        // Paid already: the event's screen pays it before the season closes.
    }
    // The caller's callback joins the ones run when the popup closes; an empty one is left out.
    if (sceneArgs->OnClose) OnPopupClosed.push_back(sceneArgs->OnClose);
}

void UISurpriseLevelEndSeasonPopup::OnDestroy() {
    closeClick_.Unsubscribe();
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Surprise
