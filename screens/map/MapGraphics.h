#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "framework/async/Task.h"
#include "framework/ui/KVBackKeyManager.h"
#include "screens/map/MapGraphicsBuilder.h"
#include "screens/map/PackageStatus.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Content {
class CampaignConfig;
class PackageConfig;
}  // namespace Quintara::Content

namespace Quintara::Campaign {
class IMapCampaignProgression;
class MapSceneArguments;
}  // namespace Quintara::Campaign

namespace Quintara::Economy::Vip {
class VipLifetimeOffer;
}

namespace Quintara::Map {

class MapBlockGraphics;
class MapClip;
class MapPackageCompletedTween;
class PackageMapButtonGraphics;

// The home screen of a map campaign: every package of the campaign as a button on a zig-zag path
// of blocks in a vertical scroll view, the coming-soon block on top. Built once when the screen
// starts; the concrete screen picks the campaign and runs its landing flow after the build.
class MapGraphics : public Engine::Behaviour {
public:
    enum class PathStartSide { Left = 0, Right = 1 };
    static PathStartSide OppositeStartSide(PathStartSide side) {
        return side == PathStartSide::Left ? PathStartSide::Right : PathStartSide::Left;
    }

    // The templates (prefab names): buttons of main-path and extra packages, the blocks.
    std::string mainActiveButton, mainLockedButton, mainCompletedButton;
    std::string extraActiveButton, extraLockedButton, extraCompletedButton;
    std::string mapBlockFullPathLeft, mapBlockFullPathRight, mapBlockPathLeft, mapBlockPathRight, mapBlockStart;
    std::string comingSoon;
    Engine::Ref<Engine::GameObject> mapBlockParent;
    Engine::Ref<Engine::GameObject> scrollRect;
    Engine::Ref<MapPackageCompletedTween> packageCompletedTween;
    Engine::Ref<MapClip> vipPackUnlockDiamondAnimation;
    std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression;
    std::shared_ptr<Content::CampaignConfig> campaignConfig;
    std::shared_ptr<Campaign::MapSceneArguments> mapArgs;
    bool finishedReposition = false;

    virtual void SetCampaignProgression() = 0;
    virtual KVKit::Task<void> InitMap();
    virtual void OnBackKeyPressed();

    KVKit::Task<void> DrawMap();
    void TeardownMap();
    bool TryPlayUnlockPackageAnimation(std::function<void()> callback);
    bool HasUnlockedPackage() const;

    // The hub buttons of the lifetime VIP offer and of the daily VIP reward (scene-supplied; either
    // may be empty): one shows while the offer runs, the other while it does not.
    Engine::Ref<Engine::GameObject> vipOfferLifetimeHudButton;
    Engine::Ref<Engine::GameObject> vipDailyRewardButton;
    // The pack-VIP landing step's hook: whether the package just completed started an offer (its
    // popup then calls `callback` when it closes). False without such a package or offer service.
    bool TryShowPackVipOffer(std::function<void()> callback);
    // The lifetime VIP offer on this map: the hub buttons follow the offer (checked once a second
    // while it runs, and when it starts), and a change of VIP status draws the map again.
    void SetupVipLifetimeOffer();
    bool VipLifetimeOfferCheckRunning() const { return vipLifetimeOfferUpdater_.IsRunning(); }

    const std::map<std::string, Engine::Ref<PackageMapButtonGraphics>>& PackageGraphicsById() const {
        return packageGraphicsById_;
    }
    const std::vector<Engine::Ref<Engine::GameObject>>& InstantiatedMapBlocks() const { return instantiatedMapBlocks_; }
    // Whether the start (build, event, downloader) has run to its end.
    bool IsBuilt() const { return built_; }

    // The completion zones of a block (packages in campaign order); throws on a main-path block of
    // other than one or two packages.
    static std::array<bool, 4> CompletionZones(const Campaign::IMapCampaignProgression& progression,
                                               const std::vector<std::string>& packageIds, bool extra, bool flag);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Set by InitMap: whether the screen is still there after an await.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    KVKit::Task<void> StartMap();
    // Draws one block; returns it (null when every package lies in the future).
    MapBlockGraphics* DrawBlock(std::vector<std::shared_ptr<Content::PackageConfig>> packages,
                                const std::string& blockTemplate, bool flag, bool reversed);
    // Draws a segment from `side` with `flag`; returns the side and flag after it.
    std::pair<PathStartSide, bool> DrawSegment(const MapGraphicsBuilder::Segment& segment, PathStartSide side,
                                               bool flag);
    const std::string& ButtonTemplate(bool extra, PackageStatus status) const;
    const std::string& BlockTemplate(bool extra, PathStartSide side) const;
    void Reposition();
    void RunExtraPackageUnlock();
    void HoldBackNextPackage(const std::string& completedId);
    void ReleaseNextPackage();
    void ShowVipLifetimeOfferHubs(bool offerActive);
    void StartVipLifetimeOfferCheck();
    Engine::Routine VipLifetimeOfferCheck();

    std::vector<Engine::Ref<Engine::GameObject>> instantiatedMapBlocks_;
    MapBlockGraphics* lastBlock_ = nullptr;
    std::map<std::string, Engine::Ref<PackageMapButtonGraphics>> packageGraphicsById_;
    KVKit::KVBackKeyManager::Handle backKey_{};
    bool backKeyRegistered_ = false;
    bool unlockPending_ = false;
    bool built_ = false;
    std::shared_ptr<Economy::Vip::VipLifetimeOffer> vipLifetimeOfferModel;
    Engine::RoutineHandle vipLifetimeOfferUpdater_;
    Engine::Subscription vipStatusListener_, lifetimeOfferStarted_;
    std::optional<KVKit::Task<void>> redraw_;
    // The next package's active button, hidden behind a locked stand-in while the crown flies.
    Engine::Ref<PackageMapButtonGraphics> heldBackPackage_;
    Engine::Ref<Engine::GameObject> heldBackStandIn_;
};

}  // namespace Quintara::Map
