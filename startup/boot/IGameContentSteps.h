#pragma once
#include <string>
#include <vector>

#include "framework/async/Task.h"

namespace Quintara::Initialization {

// The start-up's content steps, which belong to the campaign and content folders above this one;
// the game installs them with GameInitialization::SetContentSteps before the start-up scene opens.
class IGameContentSteps {
public:
    virtual ~IGameContentSteps() = default;

    // While the start-up object is built: reads the content configuration, installs the remote
    // bundle provider and creates the campaigns' resources providers. Throws when the content
    // configuration is unusable; the start-up then stops.
    virtual void InitializeResourceProviders() = 0;
    // Step 0.3: runs every campaign resources provider's download and waits for each.
    virtual KVKit::Task<void> DownloadCampaignContent() = 0;
    // Step 0.4: creates the campaign progressions over their providers and registers them.
    virtual KVKit::Task<void> InitializeCampaignProgressions() = 0;
    // Step 0.8: loads the packages around the player's position.
    virtual KVKit::Task<void> DownloadPriorityPackages() = 0;
    // A first run's first scene: loads the tutorial package's levels and opens its first level in
    // the puzzle scene with its arguments. False when that cannot be done (no campaign, no level).
    virtual KVKit::Task<bool> OpenFirstLevel() = 0;
    // The shipped bundle the game cannot do without (the manifest, the classic campaign, the
    // sprites, the texts) that could not be read so far; empty while everything needed is there.
    virtual std::string DamagedBundle() const { return {}; }
    // The progress (0..1) of each campaign's resources provider; none before InitializeResourceProviders.
    virtual std::vector<float> ResourcesProviderProgress() const { return {}; }
};

}  // namespace Quintara::Initialization
