/*
 * Builds the special map's strip of cards and pays out a finished package's reward. Initialize
 * clears the strip, adds at most one offer card, then a card for each owned package, selects a
 * card and starts the reward flow; both the first start and Reload go through it. Several methods
 * are coroutines that can outlive the screen, so each that touches members after a wait keeps its
 * own copy of the shared alive flag and tests it first. The scroller and the campaign exist only
 * between Initialize and the next DestroyAllBlocks, and the synchronous methods work on whatever
 * cards the scroller then holds.
 */
#include "screens/special/MapSpecialLoaderGraphics.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "campaigns/special/SpecialPackageRewards.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/SoftCurrencyRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/async/ConditionalAwaiter.h"
#include "persistence/dao/PackageRewardDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/timeline/ActivationTrack.h"
#include "presentation/timeline/AnimationTrack.h"
#include "presentation/timeline/FillSliderExtensionTrack.h"
#include "presentation/timeline/TimelineTrackFinderLib.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/special/PageMarkerContainerGraphics.h"
#include "screens/special/SpecialCampaignBlockOffer.h"
#include "screens/special/SpecialCampaignBlockPackage.h"
#include "screens/special/SpecialCampaignScroller.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Special {

using ServiceLocator::GameServices;
using Timeline::TimelineTrackFinderLib;

namespace {

// Given to the loading locker with each offer; the download call itself gets no limit from here.
constexpr float kDownloadTimeOut = 20.0f;
constexpr int kPollMilliseconds = 100;

// Without a VIP service the player counts as not VIP, so the reward claim still goes ahead.
bool PlayerIsVip() {
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    return vip && vip->IsVip();
}

}  // namespace

// Waiting coroutines share ownership of this flag, so they can still read it once the object is
// gone.
MapSpecialLoaderGraphics::~MapSpecialLoaderGraphics() { *alive_ = false; }

void MapSpecialLoaderGraphics::Start() {
    // The start runs on its own; it checks that the screen still exists after each wait.
    ScreenStart();
}

// There is no scroller until Initialize has made one, and none after DestroyAllBlocks, so such
// frames do nothing.
void MapSpecialLoaderGraphics::Update() {
    if (!scroller) return;
    scroller->Update(Engine::Time::deltaTime);
    // Released and easing to the selected card: the next frame moves it on, until it is within a
    // hundredth of a canvas unit of its place (far below a pixel; the idle frames finish it). A
    // finger on the strip moves it by its own input.
    const auto& control = scroller->Control();
    // The offset is measured in cards, so the gap is scaled to canvas units: selected index 2,
    // offset 1.5 and a block width of 768 leave 384 units to go.
    const float remaining =
        std::abs(static_cast<float>(control.SelectedIndex()) - control.Offset) * control.BlockWidth();
    if (control.CurrentState() == ScrollerControl::StateName::Released && remaining > 0.01f &&
        Engine::Time::timeScale > 0.0f)
        if (auto* runtime = Engine::Runtime::Current()) runtime->RequestFrame();
}

void MapSpecialLoaderGraphics::OnDestroy() {
    *alive_ = false;
    // The listener captures a bare this, so it must be dropped before the object goes.
    boughtSubscription_ = {};
}

// Start does not await this task, so a failure has to be caught and logged here.
KVKit::Task<void> MapSpecialLoaderGraphics::ScreenStart() {
    auto alive = alive_;
    try {
        auto initialize = Initialize();
        co_await initialize;
    } catch (const std::exception& error) {
        // The cards built so far stay; no reward runs and no purchase re-selects a card.
        Engine::Debug::LogError(std::string("[MapSpecialLoaderGraphics] The special map could not be built: ") +
                                error.what());
        co_return;
    }
    // Subscribing touches a member, so the flag comes first. The listener is added only after the
    // cards exist, because it does nothing but select among them.
    if (!*alive) co_return;
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        boughtSubscription_ = dispatcher->AddScopedListener<SpecialPackageBoughtSignal>(
            [this](const SpecialPackageBoughtSignal* signal) { LoadStartingSelection(signal); });
}

// Throws when no campaign service is registered, and lets a failed offer download through;
// ScreenStart and Reload both catch and log. When the screen goes during the wait it returns
// normally, so callers must test their own flag.
KVKit::Task<void> MapSpecialLoaderGraphics::Initialize() {
    auto alive = alive_;
    // Must come first: it resets the campaign and the scroller, which the next steps set anew.
    DestroyAllBlocks();
    campaignProgression = GameServices::GetService<Campaign::ISpecialCampaignProgression>();
    if (!campaignProgression) throw std::runtime_error("no special campaign is registered");
    scroller = std::make_unique<SpecialCampaignScroller>(scrollerContainer.Get());
    // Offers are awaited before the packages are added, so an offer card takes index 0 and the
    // packages follow it.
    auto offers = LoadOffers();
    co_await offers;
    if (!*alive) co_return;
    LoadPackages();
    LoadStartingSelection(nullptr);
    ready_ = true;
    // Not awaited: the map counts as ready, and Initialize finishes, without waiting for the chest
    // animation.
    TryToRunCompletionFlow();
}

// The id is taken by value so that the coroutine's own copy lasts through the wait. IsReady turns
// false at once and stays false if the rebuild fails.
KVKit::Task<void> MapSpecialLoaderGraphics::Reload(std::string selectedPackageId) {
    auto alive = alive_;
    ready_ = false;
    try {
        auto initialize = Initialize();
        co_await initialize;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[MapSpecialLoaderGraphics] The special map could not be rebuilt: ") +
                                error.what());
        co_return;
    }
    if (!*alive) co_return;
    SpecialPackageBoughtSignal selection;
    selection.PackageId = selectedPackageId;
    // Initialize has just selected the first card; this second pass moves to the package's card
    // and sets the markers up again.
    LoadStartingSelection(&selection);
}

KVKit::Task<void> MapSpecialLoaderGraphics::LoadOffers() {
    auto alive = alive_;
    // A local owner keeps the campaign alive through the downloads, even if DestroyAllBlocks
    // resets the member meanwhile.
    auto campaign = campaignProgression;
    std::shared_ptr<Campaign::SpecialCampaignPackageOffer> displayed, latestExpired;
    for (const auto& offer : campaign->GetPackageOffers()) {
        const auto config = offer->SpecialPackageConfig();
        auto provider = config ? campaign->GetPackageResourcesProvider(config->Id) : nullptr;
        if (!provider) continue;
        // The ownership override is written after the status update so that it has the last word;
        // the checks further down come after both.
        provider->UpdateBoughtStatus();
        if (EverySpecialPackageCountsAsBought) provider->PackProgressDao().Bought = true;
        // Each way out of this step, be it success, a failed download or a closed screen, has to
        // hide the locker again.
        UI::LoadingLocker::Show(true, kDownloadTimeOut);
        if (!provider->IsPreloaded()) {
            auto download = Campaign::BackgroundPackageDownloader::DownloadNow(provider);
            try {
                co_await download;
            } catch (...) {
                UI::LoadingLocker::Hide();
                // Rethrowing ends the whole build, so LoadPackages does not run after a failed
                // download.
                throw;
            }
            if (!*alive) {
                UI::LoadingLocker::Hide();
                co_return;
            }
        }
        UI::LoadingLocker::Hide();
        // Among running offers not yet bought, the latest start wins. With starts on days 1, 5 and
        // 3, day 5 replaces day 1 and day 3 does not replace day 5. On a tie, or when either start
        // is missing, the later one in the list is taken.
        if (offer->HasStarted() && !offer->IsExpired() && !offer->WasBought()) {
            const auto start = offer->StartTime();
            const auto shownStart = displayed ? displayed->StartTime() : std::nullopt;
            if (!displayed || !(shownStart && start && *shownStart > *start)) displayed = offer;
        }
        if (offer->IsExpired()) {
            // The size of the remaining time serves as the time since expiry: of offers at -100
            // and -40, the second is kept as the one that ended last. On a tie the earlier one in
            // the list stays.
            const auto remaining = std::abs(offer->RemainingTime().count());
            if (!latestExpired || remaining < std::abs(latestExpired->RemainingTime().count())) latestExpired = offer;
        }
    }
    // A running offer gets an active card; without one, a player who owns no package sees the
    // offer that ended last, greyed.
    auto shown = displayed;
    const bool active = displayed != nullptr;
    if (!shown && latestExpired && campaign->GetBoughtPackages().empty()) shown = latestExpired;
    if (!shown) co_return;
    auto* card = offerBlockTemplate.empty()
                     ? nullptr
                     : Engine::Instantiate<SpecialCampaignBlockOffer>(offerBlockTemplate, scrollerContainer.Get());
    // An empty template name also ends up here; the map then goes on without an offer card.
    if (!card) {
        Engine::Debug::LogWarning("[MapSpecialLoaderGraphics] An offer would be shown, but the map has no offer card");
        co_return;
    }
    card->SetOffer(shown);
    scroller->AddBlock(*card);
    card->SetInteractable(active);
}

SpecialCampaignBlockOffer* MapSpecialLoaderGraphics::OfferBlock() const {
    if (!scroller) return nullptr;
    for (int i = 0; i < scroller->BlockCount(); ++i)
        if (auto* block = dynamic_cast<SpecialCampaignBlockOffer*>(scroller->GetBlockAt(i))) return block;
    return nullptr;
}

// Cards follow the order of the ids in the campaign's config. An id without a provider, or a
// package not owned, gets no card and leaves no gap.
void MapSpecialLoaderGraphics::LoadPackages() {
    auto config = campaignProgression->CampaignConfig();
    if (!config) return;
    for (const auto& id : config->CampaignPackageIds) {
        auto provider = campaignProgression->GetPackageResourcesProvider(id);
        if (!provider) continue;
        provider->UpdateBoughtStatus();
        if (EverySpecialPackageCountsAsBought) provider->PackProgressDao().Bought = true;
        if (!provider->PackProgressDao().Bought) continue;
        auto* block = Engine::Instantiate<SpecialCampaignBlockPackage>(packageBlockTemplate, scrollerContainer.Get());
        if (!block) {
            Engine::Debug::LogError("[MapSpecialLoaderGraphics] The template " + packageBlockTemplate +
                                    " has no package card");
            // One card that cannot be made costs only its own package; the rest are still added.
            continue;
        }
        block->SetPackage(provider, campaignProgression->GetPackageRewardConfig(id));
        scroller->AddBlock(*block);
    }
}

// Card 0 is selected first, so a null signal or a package without a card falls back to the start
// of the strip. Indexes count the offer card too: with an offer and packages A and B, a signal for
// B selects 2. The markers are set up last because they take the final count and selection.
void MapSpecialLoaderGraphics::LoadStartingSelection(const SpecialPackageBoughtSignal* signal) {
    if (!scroller) return;
    scroller->SetSelection(0);
    if (signal)
        for (auto* block : EachPackageBlock())
            if (block->Package && block->Package->Id == signal->PackageId) scroller->SetSelection(block->Index);
    if (auto* markers = pageMarkerContainer.Get())
        markers->SetupPageMarkers(scroller->BlockCount(), scroller->CurrentSelection());
}

std::vector<SpecialCampaignBlockPackage*> MapSpecialLoaderGraphics::EachPackageBlock() const {
    std::vector<SpecialCampaignBlockPackage*> blocks;
    if (!scroller) return blocks;
    for (int i = 0; i < scroller->BlockCount(); ++i)
        if (auto* block = dynamic_cast<SpecialCampaignBlockPackage*>(scroller->GetBlockAt(i))) blocks.push_back(block);
    return blocks;
}

// Whether a reward is still open is read from the database, so without one nothing is pending and
// nothing is paid.
std::vector<SpecialCampaignBlockPackage*> MapSpecialLoaderGraphics::GetPendingPackageBlockRewards() const {
    std::vector<SpecialCampaignBlockPackage*> pending;
    auto database = Persistence::DatabaseUtils::LocateDatabase();
    if (!database) return pending;
    for (auto* block : EachPackageBlock())
        if (block->Package && block->Package->IsCompleted() &&
            !Persistence::PackageRewardDao::IsPackageRewardClaimed(*database, block->Package->Id))
            pending.push_back(block);
    return pending;
}

KVKit::Task<void> MapSpecialLoaderGraphics::TryToRunCompletionFlow() {
    auto alive = alive_;
    const auto pending = GetPendingPackageBlockRewards();
    if (pending.empty() || !campaignProgression) co_return;
    // The last one only; the others wait for later openings of the map.
    auto* block = pending.back();
    auto database = Persistence::DatabaseUtils::LocateDatabase();
    if (!database) co_return;
    // The reward is paid before the animation starts, so leaving the map midway does not cost the
    // player the coins. The step that stores the claim is passed into the award call rather than
    // run separately here. If Claim reports no payment, no animation plays.
    const auto paid = Campaign::SpecialPackageRewards::Claim(
        *database, *campaignProgression, block->Package->Id, PlayerIsVip(),
        [](int amount, const std::function<bool()>& storeClaim) {
            return Economy::SoftCurrencyRecords::AwardWithRecord(amount, Economy::CreditsReasons::SpecialPackageReward,
                                                                 storeClaim);
        });
    if (!paid) co_return;
    auto animation = PlayRewardAnimation(*block);
    co_await animation;
    (void)alive;
}

// Shows a payment that has already been made; it changes no balance itself. Touch stays locked
// from the start until the timeline stops.
KVKit::Task<void> MapSpecialLoaderGraphics::PlayRewardAnimation(SpecialCampaignBlockPackage& block) {
    auto alive = alive_;
    // The card may be destroyed during the wait, so it is looked up through this reference
    // afterwards rather than through the parameter.
    Engine::Ref<SpecialCampaignBlockPackage> card(&block);
    auto touchLocker = GameServices::GetService<SceneManagement::ITouchLocker>();
    if (touchLocker) touchLocker->LockTouch();
    playingReward_ = true;
    scroller->ScrollToSelection(block.Index);

    const int amount = block.GetRewardAmount();
    // The balance already includes the reward, so the counter is set back first: with 350 coins
    // after a reward of 50 it shows 300, and the flight carries the 50.
    if (auto* flight = currencyToTarget.Get()) {
        if (auto* holder = flight->AnimationParams.HolderGraphics.Get())
            holder->SetHolderValue(Economy::SoftCurrencyLib::GetCurrentSoftCurrency() - amount, true);
        flight->AnimationParams.IsConsumingCurrency = false;
        flight->AnimationParams.CurrencyDelta = amount;
        flight->AnimationParams.InitialPosition = block.RewardCoinIcon;
    }

    auto* director = playableDirector.Get();
    const auto* timeline = director ? director->playableAsset.get() : nullptr;
    if (director && timeline) {
        // Tracks are found by name and bound to this card's own parts, so one timeline serves
        // whichever card is paid. The bindings and fill values have to be in place before Play.
        if (auto* chest = TimelineTrackFinderLib::GetTrackAsset<Timeline::AnimationTrack>(timeline, ChestTrackName))
            director->SetGenericBinding(chest, block.ChestRewardAnimator.Get());
        if (auto* animator = block.ChestRewardAnimator.Get())
            animator->SetBool(SpecialCampaignBlockPackage::CLAIMED_REWARD_BOOL_HASH(), true);
        if (auto* fill = TimelineTrackFinderLib::GetTrackAsset<Timeline::FillSliderExtensionTrack>(
                timeline, FillSliderTrackName)) {
            director->SetGenericBinding(fill, block.ProgressSlider.Get());
            // The last level's share of the bar fills as the chest opens.
            const auto progression = block.Package->GetPackageProgression();
            // With 10 levels the bar runs from 0.9 to 1. A package reporting no levels starts at
            // 0, which avoids dividing by zero.
            const float last = progression.TotalLevelCount > 0 ? static_cast<float>(progression.TotalLevelCount - 1) /
                                                                     static_cast<float>(progression.TotalLevelCount)
                                                               : 0.0f;
            for (auto& clip : fill->clips)
                if (auto settings = std::dynamic_pointer_cast<Timeline::FillSliderExtensionClip>(clip.asset)) {
                    settings->StartFill = last;
                    settings->TargetFill = 1.0f;
                }
        }
        if (auto* group =
                TimelineTrackFinderLib::GetTrackAsset<Timeline::ActivationTrack>(timeline, RewardGroupTrackName))
            director->SetGenericBinding(group, block.RewardGroup.Get());
        director->Play();
        Engine::Ref<Engine::TimelineDirector> playing(director);
        // A director destroyed along with its scene counts as finished too; otherwise the wait
        // would have no end. The lambda holds its own reference and does not touch this.
        std::function<bool()> done = [playing] { return !playing || playing->state() != Engine::PlayState::Playing; };
        KVKit::AsyncTools::ConditionalAwaiter wait(done, kPollMilliseconds);
        co_await wait;
    } else {
        Engine::Debug::LogError("[MapSpecialLoaderGraphics] The special map has no reward timeline");
    }
    // Released before the alive test, so that input comes back even when the screen closed during
    // the animation.
    if (touchLocker) touchLocker->ReleaseTouch();
    if (!*alive) co_return;
    playingReward_ = false;
    // The card can be gone while the map lives on, for instance after a Reload in the meantime.
    if (auto* shown = card.Get()) shown->ShowRewardState();
}

// Removes everything under the container, not just the cards the scroller knows. The scroller is
// dropped in the same call, so Update does not run it over destroyed cards.
void MapSpecialLoaderGraphics::DestroyAllBlocks() {
    if (auto* strip = scrollerContainer.Get()) {
        const auto& children = strip->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) Engine::Destroy(it->get());
    }
    campaignProgression.reset();
    scroller.reset();
}

}  // namespace Quintara::Special
