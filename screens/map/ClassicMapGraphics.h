#pragma once
#include <memory>

#include "screens/map/MapGraphics.h"

namespace Quintara::Map {

class MapLandingFlow;

// The game's home screen: the classic campaign's map, whose landing flow plays the
// package-completed animation.
class ClassicMapGraphics : public MapGraphics {
public:
    void SetCampaignProgression() override;
    KVKit::Task<void> InitMap() override;

private:
    std::shared_ptr<MapLandingFlow> landingFlow_;
};

// The same map for the expert campaign; its back key returns to the classic map.
class ExpertMapGraphics : public MapGraphics {
public:
    void SetCampaignProgression() override;
    KVKit::Task<void> InitMap() override;
    void OnBackKeyPressed() override;

private:
    std::shared_ptr<MapLandingFlow> landingFlow_;
};

}  // namespace Quintara::Map
