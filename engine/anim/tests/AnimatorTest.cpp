/*
 * Tests the animator through a small controller with two triggers, a bool and an exit-time
 * transition. The fixture puts that controller on a fresh object; its tests then set parameters,
 * step the manual clock and read back the state name, the normalized time or the object's scale.
 * Setting a parameter does not change the state by itself, so a step has to come between the
 * setter and the check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/tests/AnimTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;

namespace {

// A cell-like controller: "None" idles; "CellPaint" plays "Paint" (0.5 s, scales the object up)
// and then rests in "Painted"; with "SkipAnimation" set the trigger goes straight to "Painted".
std::shared_ptr<AnimatorController> CellController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("CellPaint");
    c->AddTrigger("CellClear");
    c->AddBool("SkipAnimation");
    // No start state is named anywhere; the tests expect the first state added to be the one
    // entered.
    c->AddState("None", {"idle", 1.0f, true, nullptr});
    // The sampler receives clip time in seconds, not normalized time: halfway through this 0.5 s
    // clip t is 0.25 and the scale 1.25.
    c->AddState("Paint", {"paint", 0.5f, false, [](GameObject& o, float t) {
                              const float s = 1.0f + t;  // 1 -> 1.5 over the clip
                              o.rectTransform.localScale = {s, s};
                          }});
    c->AddState("Painted", {"painted", 1.0f, true, nullptr});
    // These two transitions name no source state and so apply from whichever state is current.
    // They need opposite values of SkipAnimation, so one CellPaint can match only one of them.
    // Refusing the self transition keeps a trigger from restarting Painted.
    c->AddTransition("", "Painted").When("CellPaint").When("SkipAnimation").CanTransitionToSelf(false);
    c->AddTransition("", "Paint").When("CellPaint").When("SkipAnimation", false);
    // The exit time is in normalized units, so 1.0 means the end of the clip, 0.5 s after Paint
    // was entered.
    c->AddTransition("Paint", "Painted").WithExitTime(1.0f);
    c->AddTransition("", "None").When("CellClear");
    return c;
}

// The base class is built first, so the runtime already exists when these initializers create the
// object and its animator.
struct AnimatorFixture : AnimTest::RuntimeFixture {
    GameObject* cell = GameObject::Create("cell");
    Animator* animator = cell->AddComponent<Animator>();
    AnimatorFixture() { animator->SetController(CellController()); }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

TEST(AnimatorHash, IsStableAndTellsTheCellTriggerNamesApart) {
    const std::vector<std::string> names = {"CellClear",
                                            "CellCross",
                                            "CellCrossPowerup",
                                            "CellPaint",
                                            "CellPaintPowerup",
                                            "CellBlocked",
                                            "CellHighlight",
                                            "CellHighlightRandomSpray",
                                            "CellHighlightErrorScan",
                                            "SkipAnimation",
                                            "PopupStart",
                                            "PopupStop",
                                            "AddCurrency"};
    std::set<int> ids;
    for (const auto& n : names) ids.insert(Animator::StringToHash(n));
    // A set drops duplicates, so equal sizes mean that no two of the names share a hash.
    EXPECT_EQ(ids.size(), names.size());
    EXPECT_EQ(Animator::StringToHash("CellPaint"), Animator::StringToHash(std::string("Cell") + "Paint"));
    // The constant is larger than INT_MAX, so the cast wraps it to -2128831035, matching the
    // signed return type.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));  // the hash's fixed basis
}

TEST_F(AnimatorFixture, TriggerPlaysTheStateThenExitTimeMovesOnAndTheTriggerIsConsumed) {
    Step(0.1);
    EXPECT_EQ(State(), "None");
    animator->SetTrigger(Animator::StringToHash("CellPaint"));
    // The frame that takes the transition enters Paint at time 0 and does not spend its 0.1 s on
    // the clip, which is why the scale below is still 1.
    Step(0.1);
    EXPECT_EQ(State(), "Paint");
    EXPECT_FLOAT_EQ(cell->rectTransform.localScale.x, 1.0f);  // starts at the clip's start
    Step(0.25);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Paint"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(cell->rectTransform.localScale.x, 1.25f);
    Step(0.25);  // the clip reaches its end: the exit-time transition is taken
    EXPECT_EQ(State(), "Painted");
    // Were the trigger still set, the transition to Paint would be taken again during these
    // frames, as it applies from Painted too.
    Step(0.1, 5);
    EXPECT_EQ(State(), "Painted") << "the trigger was used up by the transition";
}

TEST_F(AnimatorFixture, BoolConditionsPickTheTransitionAndResetTriggerCancels) {
    animator->SetBool("SkipAnimation", true);
    EXPECT_TRUE(animator->GetBool("SkipAnimation"));
    animator->SetTrigger("CellPaint");
    Step(0.1);
    EXPECT_EQ(State(), "Painted");

    animator->SetTrigger("CellClear");
    // Both calls come before the next step, so the animator never evaluates with the trigger set.
    animator->ResetTrigger("CellClear");
    Step(0.1);
    EXPECT_EQ(State(), "Painted");

    // A trigger no transition can take stays set until one can.
    animator->SetTrigger("CellPaint");  // Painted -> Painted is not allowed
    Step(0.1);
    EXPECT_EQ(State(), "Painted");
    // The trigger from above is still waiting, so changing the bool is enough to match the
    // transition to Paint.
    animator->SetBool("SkipAnimation", false);
    Step(0.1);
    EXPECT_EQ(State(), "Paint");
}

TEST_F(AnimatorFixture, NormalizedTimeKeepsCountingAndLoopingClipsWrap) {
    int lastSampleMs = -1;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Spin", {"spin", 0.5f, true,
                         [&](GameObject&, float t) { lastSampleMs = static_cast<int>(t * 1000.0f + 0.5f); }});
    animator->SetController(c);
    Step(0.1, 8);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    // Eight frames of 0.1 s are 0.8 s, and 0.8 / 0.5 = 1.6 loops. The whole part keeps counting
    // here, while the sampler sees only the wrapped 0.6 * 0.5 s = 300 ms. The tolerance covers the
    // rounding of the summed frame times.
    EXPECT_NEAR(info.normalizedTime, 1.6f, 1e-4f);
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_EQ(lastSampleMs, 300);
}

TEST_F(AnimatorFixture, PlayJumpsAndEvaluatePosesAtOnce) {
    animator->Play("Paint", 0, 1.0f);
    // No time passes in this call, yet it samples the clip's end, 1 + 0.5 = 1.5, and then takes
    // the transition. Painted has no sampler, so the scale stays as Paint left it.
    animator->Evaluate(0.0f);
    EXPECT_FLOAT_EQ(cell->rectTransform.localScale.x, 1.5f);
    EXPECT_EQ(State(), "Painted");  // normalized time 1 satisfies the exit time at once
}

TEST_F(AnimatorFixture, UnknownNamesAreLoggedAndIgnored) {
    // Made before the calls below, so that the warnings they log are captured.
    Engine::Testing::LogCapture log;
    animator->SetTrigger("NoSuchTrigger");
    animator->SetBool("CellPaint", true);  // a trigger, not a bool
    animator->Play("NoSuchState");
    Step(0.1);
    EXPECT_EQ(State(), "None");
    EXPECT_TRUE(log.Contains(LogType::Warning, "does not exist"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "another type"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "could not be found"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(3).name, "");
    // Building a controller is stricter than using one: a transition to an unknown state throws,
    // where an unknown name at run time only logs a warning.
    EXPECT_THROW(CellController()->AddTransition("None", "Missing"), std::invalid_argument);
}

TEST_F(AnimatorFixture, UnscaledAnimatorsPlayWhileTimeIsStopped) {
    Animator* menu = GameObject::Create("popup")->AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("PopupStart");
    c->AddState("Closed", {"closed", 1.0f, true, nullptr});
    c->AddState("Opening", {"opening", 0.3f, false, nullptr});
    c->AddState("Open", {"open", 1.0f, true, nullptr});
    c->AddTransition("Closed", "Opening").When("PopupStart");
    c->AddTransition("Opening", "Open").WithExitTime();
    menu->SetController(c);
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::timeScale = 0.0f;
    menu->SetTrigger("PopupStart");
    animator->SetTrigger("CellPaint");
    // For the menu, the first frame enters Opening at time 0, the next three cover its 0.3 s, and
    // the fifth is spare in case rounding leaves the sum just short of the end.
    Step(0.1, 5);
    EXPECT_EQ(menu->GetCurrentAnimatorStateInfo(0).name, "Open");
    EXPECT_EQ(State(), "Paint");  // took its transition, but its time stands still
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

}  // namespace
