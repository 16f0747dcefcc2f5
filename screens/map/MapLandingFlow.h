#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "framework/async/Task.h"

namespace Quintara::Map {

// One step of a map's landing flow: it calls onStepFinished when it is done.
class ILandingFlowStep {
public:
    virtual ~ILandingFlowStep() = default;
    virtual void StartStep(std::function<void()> onStepFinished) = 0;
};

// The package-completed animation as a landing step: the delegate starts the animation and says
// whether it did; when it did not, the step is finished at once.
class PackageUnlockedAnimationFlowStep : public ILandingFlowStep {
public:
    using PackageUnlockedAnimation = std::function<bool(std::function<void()> callback)>;
    explicit PackageUnlockedAnimationFlowStep(PackageUnlockedAnimation animation)
        : tryPlayUnlockPackageAnimation(std::move(animation)) {}
    void StartStep(std::function<void()> onStepFinished) override;

    PackageUnlockedAnimation tryPlayUnlockPackageAnimation;
};

// The steps a map runs once it is drawn, strictly one after the other: each starts when the one
// before has reported (polled every 100 ms).
class MapLandingFlow : public std::enable_shared_from_this<MapLandingFlow> {
public:
    virtual ~MapLandingFlow() = default;
    // Begins the flow; returns as soon as it first waits. The flow keeps itself alive meanwhile.
    virtual KVKit::Task<void> Start();
    void AddStep(std::shared_ptr<ILandingFlowStep> step) { steps.push_back(std::move(step)); }
    void OnStepFinished() { ++completedSteps; }

    std::vector<std::shared_ptr<ILandingFlowStep>> steps;
    int completedSteps = 0;
};

class ClassicMapLandingFlow : public MapLandingFlow {};

class ExpertMapLandingFlow : public MapLandingFlow {
public:
    explicit ExpertMapLandingFlow(PackageUnlockedAnimationFlowStep::PackageUnlockedAnimation animation);
};

}  // namespace Quintara::Map
