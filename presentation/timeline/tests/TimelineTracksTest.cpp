/*
 * Checks the timeline tracks at two levels. The static formulas for coin count, coin place,
 * progress, fill, count and mask height are called directly with chosen times. The jump, back key,
 * label and tween tracks run in a director whose frames are stepped by hand, with scene objects
 * bound or resolved by name. The track finder is tested on a timeline that is never played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "framework/ui/KVBackKeyManager.h"
#include "presentation/timeline/BackKeyLockerTrack.h"
#include "presentation/timeline/CurrencyToTargetExtensionBehaviour.h"
#include "presentation/timeline/CurrencyToTargetExtensionClip.h"
#include "presentation/timeline/CurrencyToTargetExtensionTrack.h"
#include "presentation/timeline/DirectorTrack.h"
#include "presentation/timeline/FillSliderExtensionTrack.h"
#include "presentation/timeline/MoveToTargetExtensionBehaviour.h"
#include "presentation/timeline/MoveToTargetExtensionClip.h"
#include "presentation/timeline/MoveToTargetExtensionTrack.h"
#include "presentation/timeline/RevealImageExtensionTrack.h"
#include "presentation/timeline/TextTrack.h"
#include "presentation/timeline/TimelineTrackFinderLib.h"
#include "presentation/timeline/TweenSequenceTrack.h"

namespace {

using namespace Quintara::Timeline;
using Behaviour = CurrencyToTargetExtensionBehaviour;

// Two tracks share the name "Coins" but differ in type, so a search by name alone would return the
// wrong one for one of the two lookups.
TEST(TimelineTrackFinderLibTest, FindsATrackByTypeAndNameAndItsFirstClipOnlyWhenItIsOfTheAskedType) {
    Engine::TimelineAsset timeline;
    auto& move = timeline.AddTrack<MoveToTargetExtensionTrack>("Coins");  // same name, other type
    move.AddClip(std::make_shared<MoveToTargetExtensionClip>(), 0, 1);
    auto& coins = timeline.AddTrack<CurrencyToTargetExtensionTrack>("Coins");
    auto first = std::make_shared<CurrencyToTargetExtensionClip>();
    coins.AddClip(first, 0, 1);
    // A second clip, so that the lookup below has to pick the first one and not just the only one.
    coins.AddClip(std::make_shared<CurrencyToTargetExtensionClip>(), 1, 1);
    timeline.AddTrack<CurrencyToTargetExtensionTrack>("Empty");
    // A track of the asked type whose clip is of another type: the track is found, but the cast of
    // its clip gives null.
    timeline.AddTrack<CurrencyToTargetExtensionTrack>("Moves").AddClip(std::make_shared<MoveToTargetExtensionClip>(), 0,
                                                                       1);

    EXPECT_EQ((TimelineTrackFinderLib::GetTrackAsset<CurrencyToTargetExtensionTrack>(&timeline, "Coins")), &coins);
    EXPECT_EQ((TimelineTrackFinderLib::GetTrackAsset<MoveToTargetExtensionTrack>(&timeline, "Coins")), &move);
    EXPECT_EQ((TimelineTrackFinderLib::GetTrackAsset<CurrencyToTargetExtensionTrack>(&timeline, "None")), nullptr);
    // A null timeline is allowed and gives null, like an unknown name.
    EXPECT_EQ((TimelineTrackFinderLib::GetTrackAsset<CurrencyToTargetExtensionTrack>(nullptr, "Coins")), nullptr);

    using Find = TimelineTrackFinderLib;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(
        (Find::GetTrackClipAsset<CurrencyToTargetExtensionTrack, CurrencyToTargetExtensionClip>(&timeline, "Coins")),
        first);
    EXPECT_EQ(
        (Find::GetTrackClipAsset<CurrencyToTargetExtensionTrack, CurrencyToTargetExtensionClip>(&timeline, "Empty")),
        nullptr);
    EXPECT_EQ(
        (Find::GetTrackClipAsset<CurrencyToTargetExtensionTrack, CurrencyToTargetExtensionClip>(&timeline, "Moves")),
        nullptr);
}

TEST(CurrencyToTargetBehaviourTest, OneCoinPerTwentySpentOrTwoEarnedBetweenOneAndAHundred) {
    struct Case {
        int delta;
        bool consuming;
        int coins;
    };
    // Fractions are dropped and the result is held between 1 and 100: 7 earned gives 3 (3.5), 30
    // spent gives 1 (1.5), 1000 earned would be 500 and 5000 spent would be 250, both cut to 100.
    // A change of 0 still shows one coin.
    for (const Case& c : {Case{7, false, 3}, Case{1, false, 1}, Case{1000, false, 100}, Case{30, true, 1},
                          Case{0, true, 1}, Case{100, true, 5}, Case{5000, true, 100}})
        EXPECT_EQ(Behaviour::CoinCount(c.delta, c.consuming), c.coins)
            << c.delta << (c.consuming ? " spent" : " earned");
}

TEST(CurrencyToTargetBehaviourTest, CoinsSpreadWaitTheirTurnAndTheLastLandsJustBeforeTheClipEnds) {
    // A 3 s clip, 10 coins, 30% spreading: the spread ends at 0.9 s, coin 0 leaves at 1.4 s,
    // coin 9 at 2.21 s, and each flies 0.7821 s.
    const Engine::Vector2 start{0, 0}, spread{100, 0}, finish{1000, 0};
    // Fixes the clip and the three points, so that the checks vary only the coin and the time. All
    // points lie on the x axis, so x alone shows the progress.
    const auto at = [&](int coin, double t) {
        return Behaviour::PlaceOf(coin, 10, t, 3.0, 0.3f, start, spread, finish);
    };
    // Halfway through the 0.9 s spread the coin is halfway to its spread point.
    EXPECT_NEAR(at(0, 0.45).position.x, 50, 1e-3);
    EXPECT_NEAR(at(0, 0.9).position.x, 100, 1e-3);
    // From 0.9 s to 1.4 s the coin waits at its spread point.
    EXPECT_NEAR(at(0, 1.4).position.x, 100, 1e-3);
    EXPECT_GT(at(0, 1.5).position.x, 100);
    // Coin 9 is still waiting at 2.2 s, long after coin 0 has left: each coin leaves 0.09 s after
    // the one before, and 9 × 0.09 = 0.81 s after 1.4 s is 2.21 s.
    EXPECT_NEAR(at(9, 2.2).position.x, 100, 1e-3);
    // Half the flight time covers half the way from 100 to 1000, which is 550.
    EXPECT_NEAR(at(9, 2.21 + 0.7821 / 2).position.x, 550, 1.0);
    // The last flight ends at 2.21 + 0.7821 = 2.9921 s, so these two times lie just on either side
    // of it.
    EXPECT_FALSE(at(9, 2.99).landed);
    EXPECT_TRUE(at(9, 2.993).landed);
    EXPECT_EQ(at(9, 2.993).position.x, finish.x);
    // A clip too short to fly: each coin jumps to the finish when its wait ends.
    const auto shortClip = [&](double t) { return Behaviour::PlaceOf(2, 3, t, 1.0, 0.6f, start, spread, finish); };
    // The wait of coin 2 ends at 1.5 s: 0.6 s of spreading, two turns of 0.2 s and the same 0.5 s
    // pause as above. That is past the 1 s clip, so no time is left to fly.
    EXPECT_FALSE(shortClip(0.6 + 0.4 + 0.5 - 0.01).landed);
    EXPECT_TRUE(shortClip(0.6 + 0.4 + 0.5 + 0.01).landed);
}

TEST(MoveToTargetBehaviourTest, TheMoveCompletesAtNinetyPercentOfTheClipAndHolds) {
    struct Case {
        double t, d, progress;
    };
    // The divisor is 0.9 × 2 = 1.8, so 0.9 s is half of the move and 1.8 s all of it. At 2 s the
    // ratio would be 1.11 and is capped; a clip of length 0 counts as complete.
    for (const Case& c : {Case{0, 2, 0}, Case{0.9, 2, 0.5}, Case{1.8, 2, 1}, Case{2, 2, 1}, Case{1, 0, 1}})
        EXPECT_NEAR(MoveToTargetExtensionBehaviour::Progress(c.t, c.d), c.progress, 1e-9) << c.t << " of " << c.d;
}

TEST(SimpleTracksTest, TheFillTheCountAndTheRevealFollowTheClipTime) {
    EXPECT_FLOAT_EQ(FillSliderExtensionBehaviour::FillAt(0.2f, 0.8f, 0.5, 1.0), 0.5f);
    // A time past the clip's end stays at the target value instead of running on beyond it.
    EXPECT_FLOAT_EQ(FillSliderExtensionBehaviour::FillAt(0.2f, 0.8f, 2.0, 1.0), 0.8f);
    struct Count {
        double t;
        int shown;
    };
    // From 4 to 5 over 1 s: 4 up to the middle (4.5 goes to the even 4), 5 after it.
    for (const Count& c : {Count{0, 4}, Count{0.49, 4}, Count{0.5, 4}, Count{0.51, 5}, Count{1, 5}})
        EXPECT_EQ(TextIntLerpBehaviour::ValueAt(4, 5, c.t, 1.0), c.shown) << c.t;
    // A step lasts 0.5 s and adds 100. Exactly 0.5 s still belongs to the first step, 0.6 s to the
    // second, 1.6 s to the fourth; 3.0 s would be step 6 and is capped at 4.
    struct Reveal {
        double t;
        float height;
    };
    // Four steps over 2 s of a 400-high picture.
    for (const Reveal& c : {Reveal{0, 0}, Reveal{0.1, 100}, Reveal{0.5, 100}, Reveal{0.6, 200}, Reveal{1.6, 400},
                            Reveal{2.0, 400}, Reveal{3.0, 400}})
        EXPECT_FLOAT_EQ(RevealImageExtensionBehaviour::MaskHeight(400, 4, c.t, 2.0), c.height) << c.t;
}

TEST(SimpleTracksTest, AnActiveJumpSkipsTheRestOfItsClipAndTheBackKeyIsOffWhileItsClipPlays) {
    Engine::Runtime runtime;
    auto* host = Engine::GameObject::Create("Timeline");
    auto* director = host->AddComponent<Engine::TimelineDirector>();
    auto* label = Engine::GameObject::Create("Label")->AddComponent<Engine::Text>();
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    auto jump = std::make_shared<GotoClip>();
    jump->IsActive = true;
    auto& jumps = timeline->AddTrack<DirectorTrack>("UnlockPack Skip Track");
    // The jump's clip starts at 1.0 s and lasts 2.0 s, so it should move the time from about 1 s
    // to about 3 s.
    jumps.AddClip(jump, 1.0, 2.0);
    auto count = std::make_shared<TextIntLerpClip>();
    count->Start = 0;
    count->End = 100;
    auto& counts = timeline->AddTrack<TextTrack>("Star Count Track");
    counts.AddClip(count, 0.0, 4.0);
    timeline->AddTrack<BackKeyLockerTrack>("Back Key").AddClip(std::make_shared<BackKeyLockerClip>(), 0.0, 0.5);
    // The director is bound to its own track, because the jump acts on whichever director it is
    // bound to.
    director->SetGenericBinding(&jumps, director);
    director->SetGenericBinding(&counts, label);
    director->playableAsset = timeline;
    director->timeUpdateMode = Engine::DirectorUpdateMode::GameTime;

    director->Play();
    // Checked before any frame is stepped, so the lock has to take hold within Play itself.
    EXPECT_FALSE(KVKit::KVBackKeyManager::IsHandlingBackKey());
    Engine::Testing::StepFrames(runtime, 36);  // 0.6 s: the locker's clip is over
    EXPECT_TRUE(KVKit::KVBackKeyManager::IsHandlingBackKey());
    Engine::Testing::StepFrames(runtime, 30);  // past 1 s: the jump lands 2 s later
    // 66 frames make 1.1 s, and a single jump adds 2 s, which gives about 3.1 s. The upper bound
    // below also catches a jump that is made twice.
    EXPECT_GT(director->time(), 3.0);
    EXPECT_LT(director->time(), 3.2);
    // At 3.0 s of the 4 s clip the count from 0 to 100 stands at 75.
    EXPECT_GE(std::stoi(label->text), 75);  // the count goes on from the time jumped to
}

TEST(SimpleTracksTest, ATweenTrackMovesItsObjectToTheTargetOverTheClipAndSaysWhenItHasNone) {
    Engine::Runtime runtime;
    auto* screen = Engine::GameObject::Create("Screen");
    // The canvas gives the objects under it the rects that the tween's target and the final
    // comparison depend on.
    screen->AddComponent<Engine::Canvas>();
    auto* mover = Engine::GameObject::Create("Mover", screen);
    mover->rectTransform.anchoredPosition = {-300, 0};
    auto* target = Engine::GameObject::Create("Target", screen);
    target->rectTransform.anchoredPosition = {300, 200};
    auto* host = Engine::GameObject::Create("Timeline");
    auto* director = host->AddComponent<Engine::TimelineDirector>();
    // The name has to match the clip's exposedName below; that is how the clip finds its target in
    // this director.
    director->SetReferenceValue("target", target);
    auto clip = std::make_shared<TweenSequenceClip>();
    clip->targetUIPos.exposedName = "target";
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    auto& moves = timeline->AddTrack<TweenSequenceTrack>("Move");
    moves.AddClip(clip, 0.0, 1.0);
    // No binding is set for this track, so its behaviour gets no object and logs an error.
    auto& unbound = timeline->AddTrack<TweenSequenceTrack>("Unbound");
    unbound.AddClip(std::make_shared<TweenSequenceClip>(), 0.0, 1.0);
    director->SetGenericBinding(&moves, mover);
    // Set up before Play, so that errors from the very first frame are counted too.
    Engine::Testing::LogCapture log;
    director->Play(timeline);
    // 70 frames are about 1.17 s, enough for the 1 s tween to finish.
    Engine::Testing::StepFrames(runtime, 70);
    // The tween aims at the target's pivot. Comparing centres works here because both objects keep
    // the same default size and pivot.
    const auto at = Engine::RectLayout::CanvasRectOf(*mover), goal = Engine::RectLayout::CanvasRectOf(*target);
    ASSERT_TRUE(at && goal);
    EXPECT_NEAR(at->center().x, goal->center().x, 1.0f);
    EXPECT_NEAR(at->center().y, goal->center().y, 1.0f);
    // The error comes with each processed frame, not once; a 1 s clip has about 60 frames, so 30
    // leaves a wide margin.
    EXPECT_GT(log.Count("The target object is missing."), 30);
}

}  // namespace
