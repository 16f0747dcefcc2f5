/*
 * Binds the shared map to the classic or the expert campaign and, once the base map has
 * initialised, starts a landing flow that calls back into TryPlayUnlockPackageAnimation.
 */
#include "screens/map/ClassicMapGraphics.h"

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "screens/map/MapLandingFlow.h"
#include "startup/services/GameServices.h"

namespace Quintara::Map {

using ServiceLocator::GameServices;

void ClassicMapGraphics::SetCampaignProgression() {
    campaignProgression = GameServices::GetService<Campaign::IClassicCampaignProgression>();
}

KVKit::Task<void> ClassicMapGraphics::InitMap() {
    // The copy sits in the coroutine frame, so the flag can still be read after the wait even if
    // the map is gone; no member may be touched before that check.
    auto alive = alive_;
    auto init = MapGraphics::InitMap();
    co_await init;
    if (!*alive) co_return;
    landingFlow_ = std::make_shared<ClassicMapLandingFlow>();
    landingFlow_->AddStep(
        std::make_shared<PackageUnlockedAnimationFlowStep>([this, alive](std::function<void()> callback) {
            return *alive && TryPlayUnlockPackageAnimation(std::move(callback));
        }));
    landingFlow_->Start();
}

void ExpertMapGraphics::SetCampaignProgression() {
    campaignProgression = GameServices::GetService<Campaign::IExpertCampaignProgression>();
}

KVKit::Task<void> ExpertMapGraphics::InitMap() {
    auto alive = alive_;
    auto init = MapGraphics::InitMap();
    co_await init;
    if (!*alive) co_return;
    // The callback tests the flag first, so with it false the member function is not called and
    // the result is false.
    landingFlow_ = std::make_shared<ExpertMapLandingFlow>([this, alive](std::function<void()> callback) {
        return *alive && TryPlayUnlockPackageAnimation(std::move(callback));
    });
    landingFlow_->Start();
}

void ExpertMapGraphics::OnBackKeyPressed() {
    // With no classic campaign registered the key does nothing.
    if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>())
        classic->GoToCampaignScene(nullptr);
}

}  // namespace Quintara::Map
