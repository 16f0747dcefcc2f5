/*
 * Fills the card at the top of the end screen according to the campaign type. Initialize stores
 * the campaign and package, hides the type-specific containers, then opens those that fit:
 * progress bar and stars for Classic and Expert, the date for Daily, the season score for
 * Surprise. The values written here already include the level just won; on a first win
 * NonogramEndGame::SetupProgressClips later rewinds the bar and counters so the timeline can count
 * up, so it must run after Initialize.
 */
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"

#include <string>

#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Nonogram {

using Campaign::CampaignType;

void EndGameTopHudInfoGraphics::Initialize(std::shared_ptr<Campaign::ICampaignProgression> campaign,
                                           std::shared_ptr<Campaign::PackageResourcesProvider> package,
                                           bool firstTimeCompleting) {
    campaignProgression = std::move(campaign);
    packageResourcesProvider = std::move(package);
    isFirstTimeCompleting = firstTimeCompleting;
    // Stays -1 when there is no package or no current level, and the daily title below is then
    // asked for with that value.
    levelIndex = -1;
    if (packageResourcesProvider && packageResourcesProvider->CurrentLevelConfig)
        levelIndex = packageResourcesProvider->GetLevelIndex(packageResourcesProvider->CurrentLevelConfig->Id);
    // All four containers start hidden so that a type without a case of its own, or a missing
    // campaign, leaves none of them showing.
    if (barProgressContainer) barProgressContainer->SetActive(false);
    if (starHolder) starHolder->SetActive(false);
    if (dailyInfoContainer) dailyInfoContainer->SetActive(false);
    if (eventScoreContainer) eventScoreContainer->SetActive(false);
    if (!campaignProgression) return;
    switch (campaignProgression->Type()) {
        case CampaignType::Classic:
        case CampaignType::Expert:
            SetMapCampaignInfo();
            break;
        case CampaignType::Daily:
            if (dailyInfoContainer) dailyInfoContainer->SetActive(true);
            if (dailyDateText && packageResourcesProvider)
                dailyDateText->text =
                    packageResourcesProvider->GetDailyLevelTitleLocaleKey(levelIndex, *campaignProgression);
            break;
        case CampaignType::Surprise:
            // The card names the event the level was played for.
            if (packageName) packageName->SetKey(SurpriseTitleLocaleKey);
            if (eventScoreContainer) eventScoreContainer->SetActive(true);
            break;
        default:
            break;
    }
}

void EndGameTopHudInfoGraphics::SetMapCampaignInfo() {
    if (barProgressContainer) barProgressContainer->SetActive(true);
    if (starHolder) starHolder->SetActive(true);
    if (!packageResourcesProvider) return;
    const auto progression = packageResourcesProvider->GetPackageProgression();
    // The slider runs in whole levels, not in fractions: with 3 of 12 levels completed its range
    // is 0 to 12 and its value 3, a quarter full.
    if (progressBarSlider) {
        progressBarSlider->SetMinValue(0.0f);
        progressBarSlider->SetMaxValue(static_cast<float>(progression.TotalLevelCount));
        progressBarSlider->SetValueWithoutNotify(static_cast<float>(progression.CurrentCompletedLevels));
    }
    // Stars exist only on map campaigns, so the counter keeps its scene text when the cast fails.
    if (auto map = std::dynamic_pointer_cast<Campaign::IMapCampaignProgression>(campaignProgression);
        map && starCounter) {
        starCounter->text = std::to_string(map->CurrentStars());
        starCounter->color =
            campaignProgression->Type() == CampaignType::Expert ? expertStartTextColor : classicStarTextColor;
    }
    if (packageName && packageResourcesProvider->PackageConfig())
        packageName->SetKey(packageResourcesProvider->PackageConfig()->GetTitleLocaleKey());
    if (levelCounter) levelCounter->text = std::to_string(progression.CurrentCompletedLevels);
    if (totalLevels) totalLevels->text = std::to_string(progression.TotalLevelCount);
}

}  // namespace Quintara::Nonogram
