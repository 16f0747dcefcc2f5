/*
 * Pure decisions for the end screen: each function works from its arguments alone, so the caller
 * must gather the completion's state first.
 */
#include "puzzle/endscreen/EndGameRules.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "puzzle/hud/HudRules.h"

namespace Quintara::Nonogram {

std::string EndGameRules::TimeText(long long seconds) {
    // Negative times are raised to 0 before formatting.
    return HudRules::TimerText(std::chrono::seconds(std::max(0LL, seconds)));
}

int EndGameRules::BestTimeSeconds(int playSeconds, int storedBestSeconds) {
    // NoRecordTime is the largest int, so a first play of 90 seconds gives 90 without a special
    // case.
    return playSeconds < storedBestSeconds ? playSeconds : storedBestSeconds;
}

bool EndGameRules::IsNewBest(int playSeconds, int storedBestSeconds) {
    // Against a stored 90, a play of 80 is a new best and one of 90 is not.
    return storedBestSeconds != NoRecordTime && playSeconds < storedBestSeconds;
}

bool EndGameRules::FirstTimeCompletingPackage(const Completion& completion) {
    return completion.isFirstTimeCompleting && completion.packageCompleted;
}

bool EndGameRules::NewPackageUnlocked(const Completion& completion) {
    // A next package that already has a completed level was open before, so it is not announced as
    // new.
    return FirstTimeCompletingPackage(completion) && completion.isMapCampaign && !completion.isVip &&
           completion.hasNextPackage && completion.nextPackageUnlocked && !completion.nextPackageHasCompletedLevel;
}

EndGameRules::Crown EndGameRules::CrownState(const Completion& completion) {
    if (!completion.packageCompleted) return Crown::Removed;
    // On a first completion the crown is left for the progress timeline's star burst cue to switch
    // on.
    return completion.isFirstTimeCompleting ? Crown::LeftToTimeline : Crown::Shown;
}

EndGameRules::ProgressClips EndGameRules::Progress(int completed, int total, int currentStars) {
    ProgressClips clips;
    // Counts include this completion, so each clip starts one lower: 4 of 10 levels fills from 3
    // to 4.
    clips.fillFrom = static_cast<float>(completed - 1);
    // round((c / n) * n) is c for every package with levels; a package without any shows none.
    clips.fillTo = total > 0 ? std::round(static_cast<float>(completed) / total * total) : 0.0f;
    clips.starsFrom = currentStars - 1;
    clips.starsTo = currentStars;
    clips.levelsFrom = completed - 1;
    clips.levelsTo = completed;
    return clips;
}

EndGameRules::NextStep EndGameRules::NextLevelStep(Campaign::CampaignType type, bool firstTimeCompletingPackage,
                                                   bool isMapCampaign, bool hasNextLevel) {
    // Tested first, so a surprise level goes to the campaign scene even when it finished its
    // package.
    if (type == Campaign::CampaignType::Surprise) return NextStep::CampaignScene;
    if (firstTimeCompletingPackage) return NextStep::MapWithCompletedPackage;
    if (!isMapCampaign) return NextStep::CampaignScene;
    return hasNextLevel ? NextStep::NextLevel : NextStep::LevelSelect;
}

EndGameRules::LevelSelectStep EndGameRules::LevelSelectStepFor(bool packageCompleted, bool firstTimeCompletingPackage) {
    if (!packageCompleted) return LevelSelectStep::LevelSelect;
    return firstTimeCompletingPackage ? LevelSelectStep::MapWithCompletedPackage : LevelSelectStep::Map;
}

}  // namespace Quintara::Nonogram
