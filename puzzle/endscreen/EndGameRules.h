#pragma once
#include <climits>
#include <string>

#include "persistence/dao/CampaignType.h"

namespace Quintara::Nonogram {

// The end-of-level screen's rules, apart from its views: the times it shows, whether the play
// beat the best time, what its progress clips count, which package it unlocked and where its
// buttons lead.
struct EndGameRules {
    EndGameRules() = delete;

    // A time in the level timer's format: "mm:ss", and "h:mm:ss" from one hour on.
    static std::string TimeText(long long seconds);
    // The best time to show: this play's when it is shorter than the best stored before it.
    static int BestTimeSeconds(int playSeconds, int storedBestSeconds);
    // This play beat a best time stored before it. Without one (a level never finished, or only
    // skipped: NoRecordTime) there is nothing to beat, and a play that equals the best is none.
    static bool IsNewBest(int playSeconds, int storedBestSeconds);
    static constexpr int NoRecordTime = INT_MAX;

    // What this completion did to its package.
    struct Completion {
        bool isFirstTimeCompleting = false;
        bool packageCompleted = false;  // counted after this completion was stored
        bool isMapCampaign = false;
        bool isVip = true;
        bool hasNextPackage = false;
        bool nextPackageUnlocked = false;
        bool nextPackageHasCompletedLevel = false;
    };
    // This completion finished the package.
    static bool FirstTimeCompletingPackage(const Completion& completion);
    // It finished the package and so opened the next one of the map for a player who is not VIP.
    static bool NewPackageUnlocked(const Completion& completion);

    // The crown of a completed package.
    enum class Crown { Removed, Shown, LeftToTimeline };
    static Crown CrownState(const Completion& completion);

    // The progress clips of a first completion in a map campaign: `completed` levels of the
    // package (this one included) out of `total`, and the campaign's stars (this one included).
    struct ProgressClips {
        float fillFrom = 0.0f, fillTo = 0.0f;
        int starsFrom = 0, starsTo = 0;
        int levelsFrom = 0, levelsTo = 0;
    };
    static ProgressClips Progress(int completed, int total, int currentStars);

    // Where the next button leads.
    enum class NextStep { CampaignScene, MapWithCompletedPackage, NextLevel, LevelSelect };
    static NextStep NextLevelStep(Campaign::CampaignType type, bool firstTimeCompletingPackage, bool isMapCampaign,
                                  bool hasNextLevel);
    // Where the level-select button and the back key lead.
    enum class LevelSelectStep { LevelSelect, MapWithCompletedPackage, Map };
    static LevelSelectStep LevelSelectStepFor(bool packageCompleted, bool firstTimeCompletingPackage);
    // Whether the package-finished event goes out on the way: only when this level finished it.
    static bool SendsPackageFinished(bool firstTimeCompletingPackage) { return firstTimeCompletingPackage; }
};

}  // namespace Quintara::Nonogram
