#pragma once
#include <memory>

#include "nonogram/levels/NonogramGameMode.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Nonogram {

class NonogramBoard;

// View port: the scene implements it.
// The end-of-level screen as the level screen drives it.
class NonogramEndGameGraphics {
public:
    virtual ~NonogramEndGameGraphics() = default;
    virtual bool HasStarted() const = 0;
    virtual void SetupNextLevelVideoAd() = 0;
    virtual void SetIsFirstTimeCompleting(bool value) = 0;
    virtual void Initialize(std::shared_ptr<Campaign::ICampaignProgression> campaign,
                            std::shared_ptr<Campaign::PackageResourcesProvider> package, NonogramGameMode mode,
                            std::shared_ptr<NonogramBoard> board) = 0;
    // The best time stored before this play, in seconds.
    virtual void SetupLevelCompletion(int bestTimeSeconds) = 0;
    virtual void Play() = 0;
};

}  // namespace Quintara::Nonogram
