/*
 * Builds a scrollable campaign map out of templates and runs the events that happen on it.
 * StartMap awaits InitMap, which finds the scene arguments and the progression and awaits DrawMap;
 * that turns the package layout into blocks, handing the path's side and completion flag from
 * segment to segment. The buttons are kept by package id, where scrolling, unlock animations and
 * the held-back next package look them up. Tasks and signal listeners share the alive_ flag, which
 * OnDestroy clears, and test it before using the screen again. A change of VIP status tears the
 * blocks down and draws them anew.
 */
#include "screens/map/MapGraphics.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <tuple>

#include "analytics/KVAnalytics.h"
#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/MapSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/CampaignTypeInfo.h"
#include "content/config/PackageConfig.h"
#include "economy/vip/IPackVipOfferService.h"
#include "economy/vip/VipLifetimeOffer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "framework/time/DateTime.h"
#include "screens/map/ActivePackageMapButtonGraphics.h"
#include "screens/map/CompletedPackageMapButtonGraphics.h"
#include "screens/map/MapBlockGraphics.h"
#include "screens/map/MapClip.h"
#include "screens/map/MapPackageCompletedTween.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/VipStatusChangedSignal.h"

namespace Quintara::Map {

using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {
// The provider's answer wins; the configuration decides only when there is no provider, and with
// neither the package counts as a main one.
bool IsExtra(const std::shared_ptr<Content::PackageConfig>& config,
             const std::shared_ptr<Campaign::PackageResourcesProvider>& provider) {
    return provider ? provider->IsVip() : (config && config->IsVip);
}
// Whether the civil date a lies after b (both on the device's clock).
bool After(const KVKit::DateTime& a, const KVKit::DateTime& b) {
    // The fields are compared from the year down and the first difference decides, so month 3 day
    // 1 lies after month 2 day 28; equal times are not after each other.
    return std::tie(a.Year, a.Month, a.Day, a.Hour, a.Minute, a.Second, a.Ticks) >
           std::tie(b.Year, b.Month, b.Day, b.Hour, b.Minute, b.Second, b.Ticks);
}
}  // namespace

void MapGraphics::Start() {
    // The start runs on its own; the task keeps nothing of the screen alive.
    StartMap();
}

// Times the build from before InitMap until the map is drawn, in milliseconds. An exception from
// InitMap or DrawMap surfaces at the await, is logged and ends the start: no event is sent, the
// background download is not started and built_ is not set.
KVKit::Task<void> MapGraphics::StartMap() {
    auto alive = alive_;
    const auto started = std::chrono::steady_clock::now();
    try {
        auto init = InitMap();
        co_await init;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[Map] The map could not be built: ") + error.what());
        co_return;
    }
    // The screen may have been destroyed during the await; the local copy of the flag outlives it,
    // so this test reads no member.
    if (!*alive) co_return;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // Stays empty, and is sent that way, when the campaign's type has no entry in Names.
    std::string campaignType;
    if (campaignProgression) {
        const auto it = Content::CampaignTypeInfo::Names.find(campaignProgression->Type());
        if (it != Content::CampaignTypeInfo::Names.end()) campaignType = it->second;
    }
    Analytics::KVAnalytics::Instance().SendEvent(
        "rendered_lobby", {{"time_elapsed", static_cast<double>(elapsed)}, {"campaign_type", campaignType}});
    Campaign::BackgroundPackageDownloader::Play();
    built_ = true;
}

// The back key is registered before anything below can throw, so it answers even when the build
// fails; backKeyRegistered_ tells OnDestroy that there is a registration to remove. The lambda
// calls the virtual handler, so a derived map's override is the one that runs.
KVKit::Task<void> MapGraphics::InitMap() {
    auto alive = alive_;
    backKey_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent([this] { OnBackKeyPressed(); }, this);
    backKeyRegistered_ = true;
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>()) {
        // Expert arguments are looked up first and classic ones only when there are none. With
        // neither, mapArgs is null, which the methods below take as nothing just completed or
        // unlocked.
        mapArgs =
            loader->GetSceneArguments<Campaign::MapSceneArguments>(AssetBundleNames::MapExpert, SceneNames::MapExpert);
        if (!mapArgs)
            mapArgs = loader->GetSceneArguments<Campaign::MapSceneArguments>(AssetBundleNames::MapClassic,
                                                                             SceneNames::MapClassic);
    }
    SetCampaignProgression();
    // The derived class supplies the progression. All the drawing depends on it, so a null one
    // stops the build here and StartMap logs it.
    if (!campaignProgression) throw std::runtime_error("no campaign progression is registered");
    campaignConfig = campaignProgression->CampaignConfig();
    auto draw = DrawMap();
    co_await draw;
    (void)alive;
}

// The popup is loaded additively, so the map stays loaded beneath it.
void MapGraphics::OnBackKeyPressed() {
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupExitGameConfirmation, SceneNames::PopupExitGameConfirmation,
                          Engine::LoadSceneMode::Additive);
}

const std::string& MapGraphics::ButtonTemplate(bool extra, PackageStatus status) const {
    switch (status) {
        case PackageStatus::Completed:
            return extra ? extraCompletedButton : mainCompletedButton;
        case PackageStatus::Active:
            return extra ? extraActiveButton : mainActiveButton;
        default:
            return extra ? extraLockedButton : mainLockedButton;
    }
}

// Main blocks use the full-path templates and extra ones the other pair; the side picks the
// variant within the pair.
const std::string& MapGraphics::BlockTemplate(bool extra, PathStartSide side) const {
    if (extra) return side == PathStartSide::Left ? mapBlockPathLeft : mapBlockPathRight;
    return side == PathStartSide::Left ? mapBlockFullPathLeft : mapBlockFullPathRight;
}

// Yields the zones in path order, from the block's entry to its exit; DrawBlock flips them for a
// reversed block. With two packages the first zone follows the first package, both middle ones the
// second, and the last the package after them: both unlocked but not the next gives true, true,
// true, false. A single unlocked package whose next is locked gives true, true, false, false. An
// extra block takes the flag for all four zones; a main block of any other size throws.
std::array<bool, 4> MapGraphics::CompletionZones(const Campaign::IMapCampaignProgression& progression,
                                                 const std::vector<std::string>& ids, bool extra, bool flag) {
    if (extra) return {flag, flag, flag, flag};
    if (ids.size() == 1) {
        const bool u = progression.IsPackageUnlocked(ids[0]), n = progression.IsNextPackageUnlocked(ids[0]);
        return {u, u, n, n};
    }
    if (ids.size() == 2) {
        const bool u2 = progression.IsPackageUnlocked(ids[1]);
        return {progression.IsPackageUnlocked(ids[0]), u2, u2, progression.IsNextPackageUnlocked(ids[1])};
    }
    throw std::runtime_error("Unsupported block size");
}

// Creates a block with the buttons of its released packages and records both for later lookup and
// teardown. When no package is left it returns null and lastBlock_ stays at the block before,
// which can then still become the end of the path.
MapBlockGraphics* MapGraphics::DrawBlock(std::vector<std::shared_ptr<Content::PackageConfig>> packages,
                                         const std::string& blockTemplate, bool flag, bool reversed) {
    const auto now = KVKit::DateTime::Now();
    std::vector<std::shared_ptr<Campaign::PackageResourcesProvider>> providers;
    std::vector<std::shared_ptr<Content::PackageConfig>> kept;
    for (auto& config : packages) {
        auto provider = campaignProgression->GetPackageResourcesProvider(config->Id);
        // A package whose release date is still ahead is dropped; one without a provider has no
        // date to test and stays.
        if (provider && After(provider->ReleaseDate(), now)) continue;
        kept.push_back(config);
        providers.push_back(provider);
    }
    if (kept.empty()) return nullptr;
    auto* parent = mapBlockParent.Get();
    auto* blockObject = Engine::Instantiate(blockTemplate, parent);
    auto* block = blockObject ? blockObject->GetComponent<MapBlockGraphics>() : nullptr;
    if (!block) throw std::runtime_error("the map block template \"" + blockTemplate + "\" has no block");
    // Every new block goes to the front, so the blocks end up in reverse order of drawing, with
    // the start block behind all later ones.
    blockObject->SetAsFirstSibling();
    const bool extra = IsExtra(kept.front(), providers.front());
    std::vector<std::size_t> order(kept.size());
    // A reversed block creates its buttons from the last package to the first: two packages give
    // the order 1, 0. The order holds indices, so a button still gets the provider of its own
    // package.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = reversed ? order.size() - 1 - i : i;
    std::vector<PackageMapButtonGraphics*> buttons;
    for (const auto i : order) {
        const auto& id = kept[i]->Id;
        const auto status =
            PackageStatusOf(campaignProgression->IsPackageUnlocked(id), campaignProgression->IsPackageCompleted(id));
        auto* object = Engine::Instantiate(ButtonTemplate(extra, status), blockObject);
        auto* button = object ? object->GetComponent<PackageMapButtonGraphics>() : nullptr;
        if (!button) {
            Engine::Debug::LogWarning("[Map] No button template for " + id + ": it is left out");
            continue;
        }
        button->Setup(providers[i], campaignProgression);
        // An active extra button takes the completed look at once, unless the arguments carry a
        // list of unlocked extra packages. Then it keeps the look from Setup, and Update plays the
        // unlock animation on the listed ones.
        if (auto* active = dynamic_cast<ActivePackageMapButtonGraphics*>(button);
            active && extra && (!mapArgs || !mapArgs->UnlockedPackVipIds))
            active->SetPackVisualAsCompleted();
        packageGraphicsById_[id] = Engine::Ref<PackageMapButtonGraphics>(button);
        buttons.push_back(button);
    }
    block->AddPackages(buttons);
    std::vector<std::string> ids;
    for (const auto& config : kept) ids.push_back(config->Id);
    auto zones = CompletionZones(*campaignProgression, ids, extra, flag);
    // Matches the zones to the reversed buttons: true, true, true, false becomes false, true,
    // true, true.
    if (reversed) std::reverse(zones.begin(), zones.end());
    block->SetPathCompletion(zones);
    instantiatedMapBlocks_.push_back(Engine::Ref<Engine::GameObject>(blockObject));
    lastBlock_ = block;
    return block;
}

// Draws one to three packages and returns the side and flag the next segment continues with. The
// side flips after each main block, while an extra segment keeps it; blocks on the right are drawn
// reversed. A main segment of three entered at Right becomes a right block of two and a left block
// of one, and the next segment starts at Right again.
std::pair<MapGraphics::PathStartSide, bool> MapGraphics::DrawSegment(const MapGraphicsBuilder::Segment& segment,
                                                                     PathStartSide side, bool flag) {
    // The first package decides the kind of the whole segment. Emptiness is tested first because
    // front needs an element; the throw for it follows right after.
    const bool extra = !segment.empty() &&
                       IsExtra(segment.front(), campaignProgression->GetPackageResourcesProvider(segment.front()->Id));
    if (segment.empty() || segment.size() > 3) throw std::runtime_error("Invalid map segments configuration");
    auto blockOf = [&](PathStartSide s) { return BlockTemplate(extra, s); };
    PathStartSide after = extra ? side : OppositeStartSide(side);
    if (segment.size() <= 2) {
        DrawBlock(segment, blockOf(side), flag, side == PathStartSide::Right);
    } else {
        DrawBlock({segment[0], segment[1]}, blockOf(side), flag, side == PathStartSide::Right);
        DrawBlock({segment[2]}, blockOf(after), flag, after == PathStartSide::Right);
        if (!extra) after = OppositeStartSide(after);
    }
    // Only main packages move the flag on: it tells whether the package after the segment's last
    // one is open. An extra segment paints its whole path with the flag it was given and passes it
    // through unchanged.
    if (!extra) flag = campaignProgression->IsNextPackageUnlocked(segment.back()->Id);
    return {after, flag};
}

// Forgets the blocks of an earlier drawing without destroying them, so a redraw has to call
// TeardownMap first, as the VIP status listener does.
KVKit::Task<void> MapGraphics::DrawMap() {
    auto alive = alive_;
    instantiatedMapBlocks_.clear();
    packageGraphicsById_.clear();
    lastBlock_ = nullptr;
    auto generate =
        MapGraphicsBuilder::GeneratePackagesLayout(campaignConfig, campaignProgression->ResourcesProvider());
    auto layout = co_await generate;
    if (!*alive) co_return;
    // Both loops run backwards, so an erase shifts only entries already visited. Segments left
    // without packages are removed too, because DrawSegment throws on an empty one.
    for (int s = static_cast<int>(layout.size()) - 1; s >= 0; --s) {
        auto& segment = layout[s];
        for (int i = static_cast<int>(segment.size()) - 1; i >= 0; --i)
            if (!segment[i]) {
                Engine::Debug::LogWarning("[Map] A package configuration of the campaign could not be loaded");
                segment.erase(segment.begin() + i);
            }
        if (segment.empty()) layout.erase(layout.begin() + s);
    }
    PathStartSide side = PathStartSide::Right;
    bool flag = false;
    // The first package leaves the layout and gets the start block to itself. A first segment {A,
    // B} leaves {B} for the loop below, while {A} disappears entirely, again to keep empty
    // segments from DrawSegment.
    if (!layout.empty() && !layout.front().empty()) {
        auto first = layout.front().front();
        layout.front().erase(layout.front().begin());
        if (layout.front().empty()) layout.erase(layout.begin());
        flag = campaignProgression->IsNextPackageUnlocked(first->Id);
        DrawBlock({first}, mapBlockStart, flag, false);
    }
    for (const auto& segment : layout) std::tie(side, flag) = DrawSegment(segment, side, flag);
    // After the loop, side is where a further block would have started, so it tells at which side
    // the last block's path ends.
    if (lastBlock_) lastBlock_->ConvertToEndPath(side == PathStartSide::Left, flag);
    if (auto* top = Engine::Instantiate(comingSoon, mapBlockParent.Get())) {
        // Recorded with the blocks so that TeardownMap removes it as well.
        instantiatedMapBlocks_.push_back(Engine::Ref<Engine::GameObject>(top));
        top->SetAsFirstSibling();
    }
    // The buttons' places come from the layout, made now rather than by the first render, so
    // the first frame shows the map already scrolled and it takes input from that frame on.
    finishedReposition = false;
    Engine::Canvas::ForceUpdateCanvases();
    Reposition();
    RunExtraPackageUnlock();
}

void MapGraphics::Update() {
    // Waiting on the diamond's animation: the frame after it ends starts the buttons' unlocks.
    if (unlockPending_)
        if (auto* runtime = Engine::Runtime::Current()) runtime->RequestFrame();
    // Goes on at once when there is no diamond. RunExtraPackageUnlock sets the flag only after
    // checking mapArgs and its list, which is why both are dereferenced here unchecked. Clearing
    // the flag before the loop keeps later frames from starting the unlocks again.
    if (unlockPending_) {
        auto* diamond = vipPackUnlockDiamondAnimation.Get();
        if (!diamond || !diamond->IsPlaying()) {
            if (diamond) diamond->gameObject()->SetActive(false);
            unlockPending_ = false;
            for (const auto& id : *mapArgs->UnlockedPackVipIds) {
                auto it = packageGraphicsById_.find(id);
                auto* active = it == packageGraphicsById_.end()
                                   ? nullptr
                                   : dynamic_cast<ActivePackageMapButtonGraphics*>(it->second.Get());
                if (active)
                    active->PlayUnlockAnimation();
                else
                    Engine::Debug::LogWarning("[Map] The unlocked extra package " + id + " has no active button");
            }
        }
    }
}

// Scrolls to the package just completed, else to the first newly unlocked extra one, else to the
// last unlocked one. finishedReposition is set even when the map stays where it is.
void MapGraphics::Reposition() {
    std::shared_ptr<Campaign::PackageResourcesProvider> focus =
        campaignProgression->GetLastUnlockedPackageResourcesProvider();
    std::string focusId = focus ? focus->Id : std::string();
    if (mapArgs) {
        if (mapArgs->JustCompletedPackage)
            focusId = mapArgs->JustCompletedPackage->Id;
        else if (mapArgs->UnlockedPackVipIds && !mapArgs->UnlockedPackVipIds->empty())
            focusId = mapArgs->UnlockedPackVipIds->front();
    }
    auto it = packageGraphicsById_.find(focusId);
    auto* parent = mapBlockParent.Get();
    auto* button = it == packageGraphicsById_.end() ? nullptr : it->second.Get();
    const auto parentRect = parent ? Engine::RectLayout::CanvasRectOf(*parent) : std::nullopt;
    const auto buttonRect = button ? Engine::RectLayout::CanvasRectOf(*button->gameObject()) : std::nullopt;
    if (!parentRect || !buttonRect) {
        Engine::Debug::LogWarning("[Map] The package to scroll to (" + focusId + ") has no button: the map stays");
    } else {
        // Both in the scroll view's space: the parent's pivot lies on its bottom edge.
        const float y = parentRect->y - buttonRect->center().y;
        // Moves the map only when the target lies more than 500 units below its present position.
        // With the parent's bottom edge and position at 0, a button centred at 4000 gives y =
        // -4000 and the map moves to -3000; one at 1200 gives -200, which is not below -500, so
        // the map stays.
        if (y + 1000 < parent->rectTransform.anchoredPosition.y - 500)
            parent->rectTransform.anchoredPosition = {0, y + 1000};
    }
    finishedReposition = true;
}

// The flag is set even without a diamond, so the unlocks then start with the next Update.
void MapGraphics::RunExtraPackageUnlock() {
    if (!mapArgs || !mapArgs->UnlockedPackVipIds || mapArgs->UnlockedPackVipIds->empty()) return;
    if (auto* diamond = vipPackUnlockDiamondAnimation.Get()) {
        diamond->gameObject()->SetActive(true);
        diamond->Play();
    }
    unlockPending_ = true;
}

void MapGraphics::TeardownMap() {
    for (auto& block : instantiatedMapBlocks_)
        if (auto* object = block.Get()) Engine::Destroy(object);
    instantiatedMapBlocks_.clear();
}

bool MapGraphics::HasUnlockedPackage() const { return mapArgs && mapArgs->JustCompletedPackage; }

// Returns true once the tween has been started with the callback; on false the callback has not
// been run, and going on is up to the caller.
bool MapGraphics::TryPlayUnlockPackageAnimation(std::function<void()> callback) {
    if (!HasUnlockedPackage()) return false;
    const auto packageId = mapArgs->JustCompletedPackage->Id;
    // Position in the campaign's order counted from 1; it stays 0 for a package the order does not
    // list.
    int packageNumber = 0;
    if (campaignConfig) {
        const auto& ids = campaignConfig->CampaignPackageIds;
        if (auto it = std::find(ids.begin(), ids.end(), packageId); it != ids.end())
            packageNumber = static_cast<int>(it - ids.begin()) + 1;
    }
    auto it = packageGraphicsById_.find(packageId);
    auto* completed =
        it == packageGraphicsById_.end() ? nullptr : dynamic_cast<CompletedPackageMapButtonGraphics*>(it->second.Get());
    auto* tween = packageCompletedTween.Get();
    // Without a completed button that can animate, or without the crown, the step ends at once.
    if (!completed || !completed->completedPackageAnimation.Get() || !tween) {
        Engine::Debug::LogWarning("[Map] The completed package " + packageId +
                                  " has no crown animation to play: the step ends at once");
        return false;
    }
    // Has to come before Play, whose completion undoes it.
    HoldBackNextPackage(packageId);
    // The callback and the event run even if the map is gone by then; only the release needs the
    // screen, hence the captured flag.
    tween->Play(completed, [this, alive = alive_, callback = std::move(callback), packageId, packageNumber] {
        if (*alive) ReleaseNextPackage();
        if (callback) callback();
        Analytics::KVAnalytics::Instance().SendEvent(
            "crown_animation_finished",
            {{"pack_name", packageId}, {"pack_number", static_cast<double>(packageNumber)}});
    });
    return true;
}

// The main package after the one just completed opens when the crown lands: until then a locked
// button stands in for its (hidden) active one.
void MapGraphics::HoldBackNextPackage(const std::string& completedId) {
    if (!campaignConfig || !campaignProgression) return;
    const auto& ids = campaignConfig->CampaignPackageIds;
    auto it = std::find(ids.begin(), ids.end(), completedId);
    // With the order A, B, C, completing A holds back B; completing C leaves nothing to hold back.
    if (it == ids.end() || ++it == ids.end()) return;
    auto found = packageGraphicsById_.find(*it);
    auto* next = found == packageGraphicsById_.end()
                     ? nullptr
                     : dynamic_cast<ActivePackageMapButtonGraphics*>(found->second.Get());
    auto* parent = next ? next->gameObject()->parent() : nullptr;
    if (!parent) return;
    auto* object = Engine::Instantiate(ButtonTemplate(false, PackageStatus::Locked), parent);
    auto* locked = object ? object->GetComponent<PackageMapButtonGraphics>() : nullptr;
    if (!locked) {
        if (object) Engine::Destroy(object);
        return;
    }
    object->rectTransform = next->gameObject()->rectTransform;
    object->SetSiblingIndex(next->gameObject()->GetSiblingIndex() + 1);
    locked->Setup(next->packageResourcesProvider, campaignProgression);
    next->gameObject()->SetActive(false);
    heldBackPackage_ = Engine::Ref<PackageMapButtonGraphics>(next);
    heldBackStandIn_ = Engine::Ref<Engine::GameObject>(object);
}

// Either reference may be empty, so each is tested; clearing both makes a repeated call do
// nothing.
void MapGraphics::ReleaseNextPackage() {
    if (auto* standIn = heldBackStandIn_.Get()) Engine::Destroy(standIn);
    if (auto* next = heldBackPackage_.Get()) next->gameObject()->SetActive(true);
    heldBackStandIn_ = {};
    heldBackPackage_ = {};
}

// The flag is cleared first, so tasks and callbacks that resume later see that the screen is gone.
// The copies they hold keep the flag itself readable.
void MapGraphics::OnDestroy() {
    *alive_ = false;
    if (backKeyRegistered_) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKey_);
    vipStatusListener_.Unsubscribe();
    lifetimeOfferStarted_.Unsubscribe();
    if (vipLifetimeOfferUpdater_) StopRoutine(vipLifetimeOfferUpdater_);
    vipLifetimeOfferUpdater_ = {};
}

// Returns false without taking the callback when no package was just completed or the service is
// absent; otherwise the service receives it and its answer is returned.
bool MapGraphics::TryShowPackVipOffer(std::function<void()> callback) {
    if (!HasUnlockedPackage()) return false;
    auto service = ServiceLocator::GameServices::GetService<Economy::Vip::IPackVipOfferService>();
    if (!service) return false;
    return service->CheckTrigger(mapArgs->JustCompletedPackage->Id, std::move(callback), true);
}

// Listens for VIP status changes even when there is no lifetime offer. An offer already running is
// handled at the end, one that starts later by the listener; both lead to the same check.
void MapGraphics::SetupVipLifetimeOffer() {
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        vipStatusListener_ = dispatcher->AddScopedListener<GameSignals::VipStatusChangedSignal>(
            [this, alive = alive_](const GameSignals::VipStatusChangedSignal*) {
                if (!*alive) return;
                TeardownMap();
                redraw_.emplace(DrawMap());
            });
    auto vip = ServiceLocator::GameServices::GetService<Economy::Vip::IVipService>();
    vipLifetimeOfferModel = vip ? vip->VipLifetimeOffer() : nullptr;
    if (!vipLifetimeOfferModel) {
        ShowVipLifetimeOfferHubs(false);
        return;
    }
    lifetimeOfferStarted_ =
        vipLifetimeOfferModel->OnStartVipOfferLifetime([this, alive = alive_](const Persistence::VipLifetimeOfferDao&) {
            if (!*alive) return;
            ShowVipLifetimeOfferHubs(true);
            StartVipLifetimeOfferCheck();
        });
    const bool active = vipLifetimeOfferModel->IsOfferActive();
    ShowVipLifetimeOfferHubs(active);
    if (active) StartVipLifetimeOfferCheck();
}

// Exactly one of the two hubs is meant to show at a time, so they are switched together.
void MapGraphics::ShowVipLifetimeOfferHubs(bool offerActive) {
    if (auto* hub = vipOfferLifetimeHudButton.Get()) hub->SetActive(offerActive);
    if (auto* hub = vipDailyRewardButton.Get()) hub->SetActive(!offerActive);
}

void MapGraphics::StartVipLifetimeOfferCheck() {
    // One check at a time: the handle is non-empty while a check runs, so a second start is
    // ignored.
    if (vipLifetimeOfferUpdater_) return;
    vipLifetimeOfferUpdater_ = StartRoutine(VipLifetimeOfferCheck());
}

// Polls about once a second, so the hubs may switch back up to that much after the offer ends.
Engine::Routine MapGraphics::VipLifetimeOfferCheck() {
    while (vipLifetimeOfferModel && vipLifetimeOfferModel->IsOfferActive()) co_await Engine::WaitForSeconds(1.0f);
    ShowVipLifetimeOfferHubs(false);
    // Empties the handle so that an offer starting later gets past the guard in
    // StartVipLifetimeOfferCheck.
    vipLifetimeOfferUpdater_ = {};
}

}  // namespace Quintara::Map
