#pragma once
#include <memory>

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Nonogram {

class INonogramScreen;

// View port: the scene implements it.
// The level's top bar (timer, lives, pause button) as the level screen drives it.
class NonogramTopHudGraphics {
public:
    virtual ~NonogramTopHudGraphics() = default;
    virtual void Init(INonogramScreen& graphics, std::shared_ptr<Campaign::ICampaignProgression> campaign,
                      std::shared_ptr<Campaign::PackageResourcesProvider> package) = 0;
    // Opens the pause popup and pauses the play-time stopwatch.
    virtual void OpenPauseScene() = 0;
    virtual void SetPauseButtonInteractable(bool interactable) = 0;
};

}  // namespace Quintara::Nonogram
