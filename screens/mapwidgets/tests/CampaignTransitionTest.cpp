/*
 * Checks the campaign switch from both sides: the map being left and the map that opens. The
 * fixture registers real touch and back key lockers beside a recording loader, campaign and
 * analytics, so the tests can see both input state and requests. Frames are stepped by hand, which
 * makes the order of lock, tint, fade and scene request observable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/MapSceneArguments.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Image.h"
#include "screens/mapwidgets/CampaignTransition.h"
#include "screens/testsupport/RecordingMapCampaign.h"
#include "screens/testsupport/RecordingSceneLoader.h"
#include "startup/scenes/BackKeyLocker.h"
#include "startup/scenes/TouchLocker.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::CampaignTransition;
using Quintara::Campaign::CampaignType;
using Quintara::ServiceLocator::GameServices;
namespace Campaign = Quintara::Campaign;

using ScreensTesting::RecordingExpert;
template <class I>
using RecordingMap = ScreensTesting::RecordingMap<I>;

// Each test gets fresh services from SetUp and builds its maps with Map, as often as it needs; two
// maps in one test stand for the one being left and the one opened. Because they share the
// lockers, a lock leaked by one would show up in the checks on the other.
class CampaignTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameServices::RegisterService<Quintara::SceneManagement::ITouchLocker>(touch);
        GameServices::RegisterService<Quintara::SceneManagement::IBackKeyLocker>(backKey);
        GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);
        // Only the classic campaign is registered here. The expert test adds its own, and the last
        // test depends on there being none.
        GameServices::RegisterService<Campaign::IClassicCampaignProgression>(classic);
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(analytics);
    }
    void TearDown() override { touch->Dispose(); }

    // A map canvas with the transition on it, past its start routine.
    CampaignTransition& Map() {
        auto* root = Engine::GameObject::Create("Map");
        auto& transition = CampaignTransition::Build(*root);
        return transition;
    }
    // True if either lock is held, so expecting false proves that both were given back.
    bool Locked() const { return touch->IsLocked() || backKey->Locks() > 0; }
    bool InState(const CampaignTransition& transition, const char* state) const {
        return transition.transitionAnimator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // Reads the modes from the recorded events in order. An empty result means no switch got as
    // far as its analytics call.
    std::vector<std::string> ModesEntered() const {
        std::vector<std::string> modes;
        for (const auto& r : analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event))
            if (r.name == "game_mode_changed")
                for (const auto& p : r.parameters)
                    if (p.parameterKey == "mode_entered" && p.Text()) modes.push_back(*p.Text());
        return modes;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine::Runtime runtime;
    std::shared_ptr<Quintara::SceneManagement::TouchLocker> touch =
        std::make_shared<Quintara::SceneManagement::TouchLocker>();
    std::shared_ptr<Quintara::SceneManagement::BackKeyLocker> backKey =
        std::make_shared<Quintara::SceneManagement::BackKeyLocker>();
    std::shared_ptr<ScreensTesting::RecordingLoader> loader = std::make_shared<ScreensTesting::RecordingLoader>();
    std::shared_ptr<RecordingMap<Campaign::IClassicCampaignProgression>> classic =
        std::make_shared<RecordingMap<Campaign::IClassicCampaignProgression>>();
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> analytics =
        std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
};

TEST_F(CampaignTransitionTest, AMapOpenedAnyOtherWayStartsInvisibleAndLocksInputForOneFrameOnly) {
    auto& transition = Map();
    // The first frame runs Start, which locks and then waits for the next frame; the second
    // resumes the routine, which unlocks.
    runtime.Step(Engine::Testing::kFrame);
    EXPECT_TRUE(Locked()) << "the start routine locks";
    runtime.Step(Engine::Testing::kFrame);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(InState(transition, CampaignTransition::InvisibleState));

    // A map left while it uncovers itself gives back the lock of that half.
    auto arguments = std::make_shared<Campaign::MapSceneArguments>();
    arguments->RunFadeInAnimation = true;
    loader->SetArgumentsForScene("map-classic", "MapClassic", arguments);
    auto& left = Map();
    // One frame to lock and tint, a second to enter the in state. The fade lasts 0.35 s, so the
    // map is then destroyed in the middle of it.
    Engine::Testing::StepFrames(runtime, 2);
    ASSERT_TRUE(Locked());
    ASSERT_TRUE(InState(left, CampaignTransition::TransitionInState));
    // Destroys the canvas root made by Map, taking the transition below it along; its OnDestroy
    // must release the lock, as the routine never reaches its end.
    Engine::Destroy(left.gameObject()->parent());
    Engine::Testing::StepFrames(runtime, 2);
    EXPECT_FALSE(Locked()) << "a destroyed map holds no lock";
}

TEST_F(CampaignTransitionTest, ClassicToExpertCoversInTheExpertColourOpensTheExpertMapWhichUncoversItself) {
    auto expert = std::make_shared<RecordingExpert>();
    GameServices::RegisterService<Campaign::IExpertCampaignProgression>(expert);
    auto& transition = Map();
    // Enough frames to get past the start routine, so a lock seen later belongs to the switch.
    Engine::Testing::StepFrames(runtime, 3);
    ASSERT_FALSE(Locked());
    transition.StartRoutine(transition.SwitchToCampaign(CampaignType::Expert));
    runtime.Step(Engine::Testing::kFrame);
    EXPECT_TRUE(Locked());
    // Stops at the frame in which the campaign receives the request. The 120 steps are only an
    // upper bound that keeps a stuck fade from hanging the test.
    ASSERT_TRUE(runtime.RunUntil([&] { return !expert->opened.empty(); }, 120, Engine::Testing::kFrame));
    EXPECT_FALSE(Locked()) << "the out half gives back its lock with the load request";
    EXPECT_EQ(transition.maskImage->color.r, transition.expertColor.r);
    EXPECT_EQ(transition.maskImage->color.b, transition.expertColor.b);
    // The Covered state holds alpha at 1, so the old map must not show through at this point.
    EXPECT_GT(transition.maskImage->color.a, 0.95f) << "covered when the map is left";
    ASSERT_TRUE(expert->opened.front() && expert->opened.front()->RunFadeInAnimation);
    // The request must go to the target campaign alone.
    EXPECT_TRUE(classic->opened.empty());
    EXPECT_EQ(ModesEntered(), (std::vector<std::string>{"Expert"}));

    // The expert map, opened by the switch, uncovers itself in the expert colour.
    loader->SetArgumentsForScene("map-expert", "MapExpert", expert->opened.front());
    // Its start routine reads the arguments registered just above, the same object the switch
    // handed to the campaign, which ties the two halves together.
    auto& opened = Map();
    runtime.Step(Engine::Testing::kFrame);
    runtime.Step(Engine::Testing::kFrame);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(InState(opened, CampaignTransition::TransitionInState));
    EXPECT_EQ(opened.maskImage->color.r, opened.expertColor.r);
    // The lock falls only when the in state has been left, so the state and alpha checked next are
    // those at the end of the fade.
    ASSERT_TRUE(runtime.RunUntil([&] { return !Locked(); }, 120, Engine::Testing::kFrame));
    EXPECT_TRUE(InState(opened, CampaignTransition::InvisibleState));
    EXPECT_LT(opened.maskImage->color.a, 0.05f);
}

TEST_F(CampaignTransitionTest, OnlyClassicAndExpertSwitchAndARejectedOrImpossibleSwitchLocksNothing) {
    auto& transition = Map();
    Engine::Testing::StepFrames(runtime, 3);
    // The call itself throws, with no routine started, because the type is checked before a
    // coroutine is created.
    EXPECT_THROW((void)transition.SwitchToCampaign(CampaignType::Daily), std::logic_error);
    EXPECT_THROW((void)transition.SwitchToCampaign(CampaignType::Surprise), std::logic_error);
    // Special has no case of its own and reaches the default branch, hence the different exception
    // type.
    EXPECT_THROW((void)transition.SwitchToCampaign(CampaignType::Special), std::out_of_range);
    EXPECT_FALSE(Locked());
    // No expert campaign runs in this edition: the switch to it does nothing.
    transition.StartRoutine(transition.SwitchToCampaign(CampaignType::Expert));
    // Far more frames than a refused switch needs, so a late lock or event would be caught too.
    Engine::Testing::StepFrames(runtime, 60);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(ModesEntered().empty());
    // Back to classic works the same way as to expert.
    transition.StartRoutine(transition.SwitchToCampaign(CampaignType::Classic));
    // Uses the same transition as the refused switch before it, showing that the refusal left it
    // able to run a real one.
    ASSERT_TRUE(runtime.RunUntil([&] { return !classic->opened.empty(); }, 120, Engine::Testing::kFrame));
    EXPECT_EQ(transition.maskImage->color.g, transition.classicColor.g);
    EXPECT_EQ(ModesEntered(), (std::vector<std::string>{"Classic"}));
    EXPECT_FALSE(Locked());
}

}  // namespace
