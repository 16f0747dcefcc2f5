/*
 * Runs the landing steps in list order, using a count of finished steps as the signal to go on.
 * Each step gets a callback that raises the count, and Start waits until the count covers that
 * step.
 */
#include "screens/map/MapLandingFlow.h"

#include <exception>

#include "engine/core/Debug.h"
#include "framework/async/ConditionalAwaiter.h"

namespace Quintara::Map {

void PackageUnlockedAnimationFlowStep::StartStep(std::function<void()> onStepFinished) {
    // A delegate that returns true takes over the duty to call onStepFinished; calling it and
    // returning false would count the step twice.
    if (!tryPlayUnlockPackageAnimation || !tryPlayUnlockPackageAnimation(onStepFinished))
        if (onStepFinished) onStepFinished();
}

KVKit::Task<void> MapLandingFlow::Start() {
    auto self = shared_from_this();
    try {
        for (std::size_t index = 0; index < self->steps.size(); ++index) {
            std::weak_ptr<MapLandingFlow> weak = self;
            // The callback holds the flow weakly, so a step that stores it does not keep its own
            // flow alive.
            self->steps[index]->StartStep([weak] {
                if (auto flow = weak.lock()) flow->OnStepFinished();
            });
            const int needed = static_cast<int>(index) + 1;
            // A step that reported during StartStep needs no wait.
            if (self->completedSteps < needed) {
                // A named awaiter: the compiler mishandles lambdas with captures in an awaited temporary.
                KVKit::AsyncTools::ConditionalAwaiter finished(
                    [weak, needed] {
                        auto flow = weak.lock();
                        return !flow || flow->completedSteps >= needed;
                    },
                    100);
                co_await finished;
            }
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[Map] The landing flow ended on an error: ") + error.what());
    }
}

ExpertMapLandingFlow::ExpertMapLandingFlow(PackageUnlockedAnimationFlowStep::PackageUnlockedAnimation animation) {
    steps = {std::make_shared<PackageUnlockedAnimationFlowStep>(std::move(animation))};
}

}  // namespace Quintara::Map
