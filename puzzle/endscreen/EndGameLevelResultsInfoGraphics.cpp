/*
 * Fills the results part of the end screen in two steps: `Initialize` sets the level's pictures,
 * name and expert look, then `SetTimes` the times and the record badge. `Initialize` hides that
 * badge, so it has to run first. Each widget is checked for null, so a layout may leave some out.
 */
#include "puzzle/endscreen/EndGameLevelResultsInfoGraphics.h"

#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/endscreen/EndGameRules.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "screens/levelselect/LevelPictures.h"

namespace Quintara::Nonogram {

void EndGameLevelResultsInfoGraphics::Initialize(std::shared_ptr<Campaign::ICampaignProgression> campaign,
                                                 std::shared_ptr<Campaign::PackageResourcesProvider> package) {
    // Without a package or a current level, the pictures and the name stay as they were.
    const auto level = package ? package->CurrentLevelConfig : nullptr;
    if (level) {
        // The silhouette the player painted, and over it the coloured picture the sequence reveals.
        if (staticSolutionImage)
            staticSolutionImage->sprite = LevelSelect::LevelPictures::Solution(*level, Art::UiStyle::Disabled);
        if (animatedSolutionImage)
            animatedSolutionImage->sprite =
                LevelSelect::LevelPictures::Finished(package.get(), *level, Art::UiStyle::PaintedCell);
        if (levelNameTextLocalize) levelNameTextLocalize->SetKey(level->LevelNameLocaleKey());
    }
    // A missing campaign counts as not expert. The colours are changed for expert only and never
    // set back here, while the header is switched both ways.
    const bool expert = campaign && campaign->Type() == Campaign::CampaignType::Expert;
    if (expert) {
        if (levelNameText) levelNameText->color = Engine::Color::white();
        if (endImageBox) endImageBox->color = endImageBoxExpertColor;
    }
    if (endImageHeaderExpert) endImageHeaderExpert->SetActive(expert);
    if (newRecordBadge) newRecordBadge->SetActive(false);
}

void EndGameLevelResultsInfoGraphics::SetTimes(long long playSeconds, long long bestSeconds, bool newBest) {
    if (timerText) timerText->text = EndGameRules::TimeText(playSeconds);
    if (timerRecordText) {
        timerRecordText->ClearValues();
        timerRecordText->InsertValue(EndGameRules::TimeText(bestSeconds));
    }
    if (newRecordBadge) newRecordBadge->SetActive(newBest);
}

}  // namespace Quintara::Nonogram
