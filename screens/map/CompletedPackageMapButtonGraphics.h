#pragma once
#include <functional>

#include "engine/core/Routine.h"
#include "screens/map/PackageMapButtonGraphics.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Quintara::Map {

class MapClip;

// The button of a completed package, with its crown: where the flying crown of the
// package-completed animation starts.
class CompletedPackageMapButtonGraphics : public PackageMapButtonGraphics {
public:
    Engine::Ref<Engine::Image> packageIcon;
    Engine::Ref<MapClip> completedPackageAnimation;
    Engine::Ref<Engine::GameObject> CrownIconLocation;

    void Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
               std::shared_ptr<Campaign::IMapCampaignProgression> progression) override;
    void OnClick() override;
    void SetPackageIcon();
    // Plays the completion animation, then calls back; without the animation nothing happens.
    void PlayCompletedPackageAnimation(std::function<void()> callback);

protected:
    void OnDestroy() override;

private:
    Engine::Routine PlayAndWait(std::function<void()> callback);
    Engine::RoutineHandle completionRoutine_;
};

}  // namespace Quintara::Map
