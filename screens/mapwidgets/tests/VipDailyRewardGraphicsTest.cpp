/*
 * Checks the daily VIP reward button against a scripted VIP service, a recording scene loader and
 * an analytics recorder, so that a press leaves counts and names to compare. The fixture registers
 * these in SetUp, and its tests then call Button() to build the widget on top of them. From there
 * a test changes the script's fields, steps frames to let the countdown tick, presses by calling
 * TryToGiveDailyReward directly, and reads the label, the IsClosed parameter and the opened
 * scenes. The countdown's text format is checked apart, without a runtime.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Text.h"
#include "screens/mapwidgets/VipDailyRewardGraphics.h"
#include "screens/testsupport/RecordingSceneLoader.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace {

using namespace std::chrono_literals;
using Quintara::MapWidgets::VipDailyRewardGraphics;
using Quintara::ServiceLocator::GameServices;

// The public fields are the script: a test sets them and the button reads them through the
// interface. The other answers are fixed, with no product, trial or lifetime offer behind them.
class ScriptedVip : public Quintara::Economy::Vip::IVipService {
public:
    bool vip = true;
    bool available = true;
    std::chrono::seconds remaining{0};
    int awarded = 0;
    std::shared_ptr<const Quintara::Economy::KVProduct> VipLifetime() const override { return nullptr; }
    std::shared_ptr<Quintara::Economy::Vip::VipLifetimeOffer> VipLifetimeOffer() const override { return nullptr; }
    void SubscriptionProductBought(const std::string&) override {}
    void OnLifetimeProductBought() override {}
    bool IsVip() override { return vip; }
    bool IsLifetimeVip() override { return false; }
    bool IsRemoteVip() override { return false; }
    std::shared_ptr<const Quintara::Economy::ProductSubscription> GetSubscriptionProduct() override { return nullptr; }
    bool HasTrial() override { return false; }
    // Granting moves the script on to the waiting state: nothing available and five hours to go.
    // The counter, unlike a flag, would also show a second grant.
    void AwardDailyReward() override {
        ++awarded;
        available = false;
        remaining = 5h;
    }
    bool IsDailyRewardAvailable() override { return available; }
    std::int32_t GetDailyRewardAmount() override { return 100; }
    std::chrono::seconds GetRemainingTimeForDailyReward() override { return remaining; }
    bool HasActiveSubscription() override { return vip; }
};

using ScreensTesting::RecordingLoader;

TEST(VipDailyRewardButton, TheCountdownReadsMinutesAndSecondsBelowAnHourAndHoursOfTheDayAbove) {
    struct Case {
        std::chrono::seconds remaining;
        const char* text;
    };
    // 59min 59s and 60min stand on either side of the change of format. For 26h 3min the whole day
    // goes, 26 - 24 = 2, which leaves "02h03".
    for (const auto& c : std::vector<Case>{{4min + 7s, "04m07s"},
                                           {59min + 59s, "59m59s"},
                                           {60min, "01h00"},
                                           {2h + 5min, "02h05"},
                                           {0s, "00m00s"},
                                           {26h + 3min, "02h03"}})  // the clock set back: days dropped
        EXPECT_EQ(VipDailyRewardGraphics::FormatRemaining(c.remaining), c.text) << c.remaining.count();
}

class VipDailyRewardButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
        GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(analytics);
    }
    VipDailyRewardGraphics& Button() {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddTrigger(Quintara::MapWidgets::VipDailyRewardsAnimationParams::Collected);
        controller->AddBool(Quintara::MapWidgets::VipDailyRewardsAnimationParams::IsClosed);
        Engine::AnimationClip idle;
        idle.name = "Idle";
        controller->AddState("Idle", idle);
        auto* root = Engine::GameObject::Create("VipDailyReward");
        // Inactive while it is put together, so that Awake runs only at SetActive(true) below,
        // when the references are set.
        root->SetActive(false);
        animator = root->AddComponent<Engine::Animator>();
        animator->SetController(controller);
        auto* timer = Engine::GameObject::Create("Timer", root);
        label = timer->AddComponent<Engine::Text>();
        auto* button = root->AddComponent<VipDailyRewardGraphics>();
        button->timerContainer = Engine::Ref<Engine::GameObject>(timer);
        button->timerLabel = Engine::Ref<Engine::Text>(label);
        button->buttonAnimator = Engine::Ref<Engine::Animator>(animator);
        root->SetActive(true);
        return *button;
    }
    bool Closed() const { return animator->GetBool(Quintara::MapWidgets::VipDailyRewardsAnimationParams::IsClosed); }

    Engine::Runtime runtime;
    std::shared_ptr<ScriptedVip> vip = std::make_shared<ScriptedVip>();
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> analytics =
        std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
    // Null until Button() creates their objects, so Closed() and the label need that call first.
    Engine::Animator* animator = nullptr;
    Engine::Text* label = nullptr;
};

TEST_F(VipDailyRewardButtonTest, AnAvailableRewardIsGrantedOnceThenTheLidClosesAndTheCountdownRuns) {
    auto& button = Button();
    Engine::Testing::StepFrames(runtime, 2);
    EXPECT_EQ(label->text, "00m00s");
    // The label sits on the timer container itself, so its object's active flag is the
    // container's.
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "the countdown hides while a reward waits";
    EXPECT_FALSE(Closed());

    button.TryToGiveDailyReward();
    EXPECT_EQ(vip->awarded, 1);
    // No frame is stepped after the press, so the lid has to close within the call and not at a
    // later tick.
    EXPECT_TRUE(Closed());
    // Without a coin flight the daily-reward popup opens at once.
    EXPECT_EQ(loader->scenes, (std::vector<std::string>{"PopupVipEarnedCoins"}));
    EXPECT_EQ(analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event).back().name,
              "vip_reward_collected");

    Engine::Testing::StepFrames(runtime, 70);  // past the next tick
    EXPECT_EQ(label->text, "05h00");
    EXPECT_TRUE(label->gameObject()->activeSelf());
    // A VIP who waits is told about the reward again; nothing more is granted.
    button.TryToGiveDailyReward();
    // The grant set available to false, so this press finds no reward and the count stays at 1.
    EXPECT_EQ(vip->awarded, 1);
    EXPECT_EQ(loader->scenes.back(), "PopupVipEarnedCoins");
}

TEST_F(VipDailyRewardButtonTest, APlayerWhoIsNotVipIsOfferedVipAndGetsNothing) {
    // The reward stays available here, so the missing VIP status alone decides the outcome.
    vip->vip = false;
    auto& button = Button();
    button.TryToGiveDailyReward();
    EXPECT_EQ(vip->awarded, 0);
    // Comparing the whole list also rules out a coins popup opened beside the offer.
    EXPECT_EQ(loader->scenes, (std::vector<std::string>{"PopupVipOfferDailyReward"}));
}

}  // namespace
