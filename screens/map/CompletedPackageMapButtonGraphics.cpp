/*
 * Shows a completed package's icon, opens its level list on a tap, and plays a completion clip in
 * a routine whose handle is kept so that it can be stopped when the button is destroyed.
 */
#include "screens/map/CompletedPackageMapButtonGraphics.h"

#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "screens/map/ActivePackageMapButtonGraphics.h"
#include "screens/map/MapClip.h"

namespace Quintara::Map {

void CompletedPackageMapButtonGraphics::Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
                                              std::shared_ptr<Campaign::IMapCampaignProgression> progression) {
    PackageMapButtonGraphics::Setup(std::move(packageProvider), std::move(progression));
    packageStatus = PackageStatus::Completed;
    SetPackageIcon();
}

void CompletedPackageMapButtonGraphics::SetPackageIcon() {
    if (auto* icon = packageIcon.Get()) {
        icon->sprite = PackageIconSprite(packageConfig.get());
        icon->color = Engine::Color(1, 1, 1, icon->sprite ? 1.0f : 0.0f);
    }
}

void CompletedPackageMapButtonGraphics::OnClick() {
    PackageMapButtonGraphics::OnClick();
    OpenPackageList();
}

void CompletedPackageMapButtonGraphics::PlayCompletedPackageAnimation(std::function<void()> callback) {
    if (!completedPackageAnimation.Get()) return;
    completionRoutine_ = StartRoutine(PlayAndWait(std::move(callback)));
}

// The clip reference and the callback are held by value in the coroutine frame, because the
// routine outlives the call that started it.
Engine::Routine CompletedPackageMapButtonGraphics::PlayAndWait(std::function<void()> callback) {
    auto clip = completedPackageAnimation;
    if (auto* c = clip.Get()) c->Play();
    // A destroyed clip also ends the wait, so the callback still runs instead of being held up for
    // ever.
    co_await Engine::WaitUntil([clip] { return !clip.Get() || !clip->IsPlaying(); });
    if (callback) callback();
}

void CompletedPackageMapButtonGraphics::OnDestroy() {
    // Stopping the routine keeps its callback from running for a button that is gone.
    if (completionRoutine_) StopRoutine(completionRoutine_);
}

}  // namespace Quintara::Map
