#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TimelineDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "framework/async/Task.h"
#include "screens/special/SpecialCampaignScroller.h"
#include "screens/special/SpecialPackageBoughtSignal.h"

namespace Quintara::Campaign {
class ISpecialCampaignProgression;
}
namespace Quintara::Currency {
class CurrencyToTarget;
class CurrencyHolderGraphics;
}  // namespace Quintara::Currency

namespace Quintara::Special {

class PageMarkerContainerGraphics;
class SpecialCampaignBlockOffer;
class SpecialCampaignBlockPackage;

// The special map ("map-special"/"MapSpecial"): a carousel of one card per owned package of the
// campaign's path (after at most one offer card), with page markers; a finished package's
// one-time reward is paid on opening, with the chest animation. Main thread only.
class MapSpecialLoaderGraphics : public Engine::Behaviour {
public:
    // The reward timeline's tracks.
    static inline const std::string ChestTrackName = "Chest Animation Track";
    static inline const std::string FillSliderTrackName = "Fill Slider Extension Track";
    static inline const std::string RewardGroupTrackName = "RewardGroup Activation Track";

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> scrollerContainer;
    std::string offerBlockTemplate;    // Engine::Prefabs name
    std::string packageBlockTemplate;  // Engine::Prefabs name
    Engine::Ref<PageMarkerContainerGraphics> pageMarkerContainer;
    Engine::Ref<Engine::TimelineDirector> playableDirector;
    Engine::Ref<Currency::CurrencyToTarget> currencyToTarget;

    // This edition's rule that every seasonal package is owned (set in memory as the map reads
    // each row), which leaves no offer to show; off, the rows say what the player bought.
    static inline bool EverySpecialPackageCountsAsBought = true;

    ~MapSpecialLoaderGraphics() override;

    KVKit::Task<void> Initialize();
    // Builds the strip again (a purchase changed what the player owns) and selects the card of
    // the package, when it has one. The scene loader does not open the map again over itself.
    KVKit::Task<void> Reload(std::string selectedPackageId);
    KVKit::Task<void> LoadOffers();
    void LoadPackages();
    void LoadStartingSelection(const SpecialPackageBoughtSignal* signal);
    std::vector<SpecialCampaignBlockPackage*> EachPackageBlock() const;
    // The strip's offer card; null when it has none.
    SpecialCampaignBlockOffer* OfferBlock() const;
    // The package cards, in strip order, whose package is completed and whose reward is open.
    std::vector<SpecialCampaignBlockPackage*> GetPendingPackageBlockRewards() const;
    KVKit::Task<void> TryToRunCompletionFlow();
    KVKit::Task<void> PlayRewardAnimation(SpecialCampaignBlockPackage& block);
    void DestroyAllBlocks();
    KVKit::Task<void> DebugUpdate() { co_return; }

    SpecialCampaignScroller* Scroller() const { return scroller.get(); }
    // Set once the start has built the cards and the markers.
    bool IsReady() const { return ready_; }
    // Whether the reward animation is playing.
    bool IsPlayingReward() const { return playingReward_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    KVKit::Task<void> ScreenStart();

    std::shared_ptr<Campaign::ISpecialCampaignProgression> campaignProgression;
    std::unique_ptr<SpecialCampaignScroller> scroller;
    Engine::Subscription boughtSubscription_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool ready_ = false;
    bool playingReward_ = false;
};

}  // namespace Quintara::Special
