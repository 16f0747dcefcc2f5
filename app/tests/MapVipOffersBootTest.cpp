// End to end: the classic map's VIP offer hooks for a player who is not VIP (this edition has
// none): the lifetime offer's hub button in the daily reward's place while the offer runs, the
// pack-VIP offer's landing hook and the lifetime offer's landing step. On the real boot with the
// non-VIP stand-in, a lifetime offer on a clock the test sets and a recording pack-VIP service.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/MapSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "economy/testsupport/PackVipOfferTestSupport.h"
#include "economy/vip/IPackVipOfferService.h"
#include "economy/vip/VipLifetimeOffer.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/sql/IDatabase.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "screens/vip/VipLifetimeOfferGraphics.h"
#include "screens/vip/VipLifetimeOfferLandingStep.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/VipStatusChangedSignal.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Economy::Vip::VipLifetimeOffer;
using Quintara::Economy::Vip::VipLifetimeOfferRemoteConfig;
using Quintara::Map::MapGraphics;
using Quintara::ServiceLocator::GameServices;
// Seconds in an hour: the test moves the clock and writes the offer's timestamps in seconds, while
// the offer's configuration counts in hours.
constexpr std::int64_t kHour = 3600;

// A pack-VIP service that starts an offer for the trigger package it is told and records the asks.
class RecordingPackVipOffers : public Quintara::Economy::Vip::IPackVipOfferService {
public:
    // One call of CheckTrigger, recorded whether or not it started an offer, so a refused package
    // still counts.
    struct Ask {
        std::string package;
        bool autoOpen;
    };
    bool IsActive() override { return true; }
    bool HasOffer() const override { return false; }
    std::shared_ptr<const Quintara::Economy::Vip::PackVipOffer> CurrentPackVipOffer() const override { return {}; }
    const std::optional<Quintara::Persistence::PackVipBundleOfferDao>& CurrentPackVipBundleOfferDao() const override {
        return none;
    }
    // The ask is recorded before the package is compared. On a mismatch onClose is dropped and an
    // earlier closeOffer stays as it was; on a match the callback is kept for the test to call and
    // no popup opens.
    bool CheckTrigger(const std::string& completedPackId, std::function<void()> onClose, bool autoOpenOffer) override {
        asks.push_back({completedPackId, autoOpenOffer});
        if (completedPackId != trigger) return false;
        closeOffer = std::move(onClose);
        return true;
    }
    bool IsPackageInOffer(const std::string&) const override { return false; }
    void BuyMainPack(MainPackCallback) override {}
    void BuyPackBundle(BundleCallback) override {}
    bool IsPackBundleInCredits(const std::string&) override { return false; }
    void Update() override {}
    std::int64_t Now() override { return 0; }
    Engine::Subscription OnOfferChange(OfferChangeHandler) override { return {}; }
    Engine::Subscription OnOfferMainPackBuy(std::function<void(const std::string&)>) override { return {}; }
    Engine::Subscription OnOfferPackBundleBuy(
        std::function<void(std::shared_ptr<const Quintara::Economy::Vip::PackVipBundle>)>) override {
        return {};
    }

    // Compared exactly with the completed package; the test sets it before it registers the
    // service.
    std::string trigger;
    std::vector<Ask> asks;
    // Empty until a package matches the trigger. Calling it plays the part of the player closing
    // the offer's popup.
    std::function<void()> closeOffer;
    // Stays empty. It has to be a member because CurrentPackVipBundleOfferDao returns a reference,
    // which must outlive the call.
    std::optional<Quintara::Persistence::PackVipBundleOfferDao> none;
};

// Both buttons are compared as one value, so a map that shows the two hubs together, or neither,
// fails the check as well.
struct Hubs {
    bool lifetime, daily;
    bool operator==(const Hubs&) const = default;
};
// Lets a failed comparison print the state by name, such as "lifetime 1, daily 0".
std::ostream& operator<<(std::ostream& out, const Hubs& hubs) {
    return out << "lifetime " << hubs.lifetime << ", daily " << hubs.daily;
}
// Reads each button's own active flag, not whether its parents are active too. Both buttons are
// dereferenced unchecked, so the caller has to make sure of them first.
Hubs HubsOf(const MapGraphics& map) {
    return {map.vipOfferLifetimeHudButton->activeSelf(), map.vipDailyRewardButton->activeSelf()};
}

// The parts share one boot, one offer and one clock, so their order matters: the hub part needs an
// offer that has not started yet, and the landing step cases at the end overwrite the offer's
// timestamps directly.
TEST(BootTest, TheMapsVipOfferHooksFollowTheLifetimeOfferAndTheJustCompletedPackage) {
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(), {.title = "mapvip"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
            auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
            auto dispatcher = GameServices::GetService<Quintara::GameSignals::ISignalDispatcher>();
            ASSERT_TRUE(classic && database && dispatcher);
            auto vip = std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(false);
            auto clock = std::make_shared<Quintara::Economy::Vip::Testing::ManualDeviceClock>();
            clock->now = 1773144000;
            VipLifetimeOffer::Dependencies deps;
            deps.vipService = vip;
            deps.database = database;
            deps.clock = clock;
            // With no delay and no stars required, nothing but the timestamps decides the offer's
            // state. The two-hour duration is what the later times are measured against: started
            // one hour ago it still runs, started three hours ago it is over.
            deps.remoteConfig = VipLifetimeOfferRemoteConfig{.discountPercentage = 40,
                                                             .isEnabled = true,
                                                             .offerDelayInHours = 0,
                                                             .offerDurationInHours = 2,
                                                             .requiredStars = 0};
            auto offer = std::make_shared<VipLifetimeOffer>(deps);
            // Neither the map nor the landing step is handed the offer as an argument. It hangs on
            // the VIP service, which is registered before the map scene is opened.
            vip->lifetimeOffer = offer;
            GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
            auto packOffers = std::make_shared<RecordingPackVipOffers>();
            packOffers->trigger = "First_Steps";
            GameServices::RegisterService<Quintara::Economy::Vip::IPackVipOfferService>(packOffers);

            classic->GoToCampaignScene(nullptr);
            ASSERT_TRUE(Engine::Testing::RunUntilAnswered(runtime, BootHarness::MapArrived, 1200,
                                                          Engine::Testing::kFrame, std::chrono::microseconds(500)));
            auto* map = Quintara::Map::MapScenes::Find();
            // The map and both buttons are used without further checks from here on, by HubsOf
            // too, so the test stops here if one is absent.
            ASSERT_TRUE(map && map->vipOfferLifetimeHudButton && map->vipDailyRewardButton);

            // Not started: the daily reward's hub.
            map->SetupVipLifetimeOffer();
            EXPECT_EQ(HubsOf(*map), (Hubs{false, true}));
            EXPECT_FALSE(map->VipLifetimeOfferCheckRunning());

            // Started: the lifetime hub with its countdown while it runs.
            offer->StartOffer();
            // Starting the offer must swap the hubs by itself: the map is not set up again and no
            // frame runs before the check.
            EXPECT_EQ(HubsOf(*map), (Hubs{true, false}));
            EXPECT_TRUE(map->VipLifetimeOfferCheckRunning());
            // Three seconds of frames take the map through several of its checks while the offer's
            // clock stands still, so the lifetime hub has to stay.
            Engine::Testing::StepFrames(runtime, 3 * 60);
            EXPECT_EQ(HubsOf(*map), (Hubs{true, false})) << "still running";
            for (const auto& file : BootHarness::ShootInEachLanguage(runtime, ui, [&](const std::string& language) {
                     return out / ("map-lifetime-hub-" + language + ".png");
                 }))
                EXPECT_TRUE(fs::exists(file));

            // Over: swapped back within the second's check, which ends.
            clock->now += 2 * kHour;
            // 90 frames are 1.5 seconds, longer than the one-second interval of the check, so at
            // least one check sees the clock past the end.
            Engine::Testing::StepFrames(runtime, 90);
            EXPECT_EQ(HubsOf(*map), (Hubs{false, true}));
            EXPECT_FALSE(map->VipLifetimeOfferCheckRunning());

            // A change of VIP status draws the map again.
            const auto before = map->InstantiatedMapBlocks();
            // The list was copied before the signal, so its old entries can still be tested once
            // the map has replaced its own. Both lists must hold something before front() may be
            // called on them.
            ASSERT_FALSE(before.empty());
            dispatcher->Dispatch(Quintara::GameSignals::VipStatusChangedSignal(true));
            Engine::Testing::StepFrames(runtime, 30);
            ASSERT_FALSE(map->InstantiatedMapBlocks().empty());
            EXPECT_FALSE(before.front()) << "the old blocks are gone";
            EXPECT_TRUE(map->InstantiatedMapBlocks().front()) << "and new ones drawn";

            // The pack-VIP hook: nothing without a just-completed package; with one, the service is asked
            // to start its offer and open it, and the offer's popup finishes the step.
            EXPECT_FALSE(map->TryShowPackVipOffer([] {}));
            // No ask at all shows that the hook itself declined, without reaching the service.
            EXPECT_TRUE(packOffers->asks.empty());
            bool closed = false;
            // The map's arguments carry the just-completed package. With Easy the service is asked
            // and refuses, which leaves the first entry in asks; First_Steps then adds the second.
            map->mapArgs = Quintara::Campaign::MapSceneArguments::Create(classic->GetPackageResourcesProvider("Easy"));
            EXPECT_FALSE(map->TryShowPackVipOffer([&] { closed = true; })) << "Easy triggers nothing";
            map->mapArgs =
                Quintara::Campaign::MapSceneArguments::Create(classic->GetPackageResourcesProvider("First_Steps"));
            EXPECT_TRUE(map->TryShowPackVipOffer([&] { closed = true; }));
            ASSERT_EQ(packOffers->asks.size(), 2u);
            EXPECT_EQ(packOffers->asks[1].package, "First_Steps");
            EXPECT_TRUE(packOffers->asks[1].autoOpen);
            // The offer has been accepted but its step is still open; only the stored callback,
            // run here by hand, sets closed.
            ASSERT_TRUE(packOffers->closeOffer);
            packOffers->closeOffer();
            EXPECT_TRUE(closed);

            // The lifetime offer's landing step, once per run: shown already, running, due, neither.
            using Quintara::Vip::VipLifetimeOfferLandingStep;
            struct Case {
                const char* what;
                bool shownBefore;
                // Runs in the loop just before its step, not when the table is built, so each case
                // overwrites the timestamps the previous one left.
                std::function<void()> prepare;
                bool popup;
            };
            const std::vector<Case> cases = {
                {"neither running nor due", false,
                 [&] { offer->offerDao.offerStartedTimestamp = clock->now - 3 * kHour; }, false},
                {"running", false, [&] { offer->offerDao.offerStartedTimestamp = clock->now - kHour; }, true},
                {"shown already", true, [&] { offer->offerDao.offerStartedTimestamp = clock->now - kHour; }, false},
                {"due: it starts", false,
                 [&] {
                     // Zero means not started. The conditions were met an hour ago and the delay
                     // is zero hours, so the step itself has to start the offer.
                     offer->offerDao.offerStartedTimestamp = 0;
                     offer->offerDao.conditionsMetTimestamp = clock->now - kHour;
                 },
                 true},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                // The flag is static and outlives each step, so every case sets it. Otherwise the
                // popup of the running case would keep the due case from showing its own.
                VipLifetimeOfferLandingStep::HasShownOnce = c.shownBefore;
                c.prepare();
                bool finished = false;
                VipLifetimeOfferLandingStep step;
                step.StartStep([&] { finished = true; });
                // Without an expected popup no frame runs here, so finished must already be true
                // when StartStep returns.
                auto* popup =
                    c.popup ? BootHarness::WaitForOpen<Quintara::Vip::VipLifetimeOfferGraphics>(runtime) : nullptr;
                EXPECT_EQ(popup != nullptr, c.popup);
                EXPECT_EQ(finished, !c.popup) << "the step finishes at once without a popup";
                // A step that showed nothing leaves the flag as it was: for the first case false
                // || false stays false, so a later landing may still show the offer.
                EXPECT_EQ(VipLifetimeOfferLandingStep::HasShownOnce, c.shownBefore || c.popup);
                if (!popup) continue;
                // For the due case this proves that the step started the offer; for the running
                // case it was active already.
                EXPECT_TRUE(offer->IsOfferActive());
                popup->ClosePopup();
                // Closing takes some frames. The callback writes to this round's finished, so the
                // popup has to be gone before the round ends.
                ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
                    runtime, [] { return !Engine::SceneManager::IsSceneLoaded("PopupVipLifetimeOffer"); }, 240));
                EXPECT_TRUE(finished) << "the popup's close finishes the step";
            }
        });
}

}  // namespace
