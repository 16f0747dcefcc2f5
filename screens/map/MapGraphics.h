#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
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

    std::vector<Engine::Ref<Engine::GameObject>> instantiatedMapBlocks_;
    MapBlockGraphics* lastBlock_ = nullptr;
    std::map<std::string, Engine::Ref<PackageMapButtonGraphics>> packageGraphicsById_;
    KVKit::KVBackKeyManager::Handle backKey_{};
    bool backKeyRegistered_ = false;
    bool unlockPending_ = false;
    bool built_ = false;
};

}  // namespace Quintara::Map
