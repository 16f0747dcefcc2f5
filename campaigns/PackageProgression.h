#pragma once

namespace Quintara::Campaign {

// How far a package is: its completed levels of all its levels.
struct PackageProgression {
    int CurrentCompletedLevels = 0;
    int TotalLevelCount = 0;

    float Progression() const {
        return TotalLevelCount > 0 ? static_cast<float>(CurrentCompletedLevels) / static_cast<float>(TotalLevelCount)
                                   : 0.0f;
    }
    // A package without levels is never complete.
    bool IsCompleted() const { return TotalLevelCount > 0 && TotalLevelCount == CurrentCompletedLevels; }
};

}  // namespace Quintara::Campaign
