/*
 * Steps a frame loop by hand and checks which callbacks behaviours receive, and in what order, as
 * objects are created, activated, reparented, destroyed and built from templates. Recorder
 * components append lines such as "a:Awake" to a journal, which the tests drain and compare with
 * an exact sequence. Other tests put counting or throwing behaviours on objects and check totals
 * and log entries instead. The global allocation functions are replaced as well, so that one test
 * can count the heap allocations made during idle frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/testsupport/CoreTestSupport.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;
using CoreTest::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Empties the journal while returning it, so each expectation covers only the lines written since
// the previous drain.
Journal Drain(Journal& j) { return std::exchange(j, {}); }

}  // namespace

TEST(Lifecycle, CallbacksRunInFrameOrderAndDestructionWaitsForTheEndOfTheFrame) {
    Journal j;  // outlives the frame loop, whose teardown still reports
    Runtime runtime;
    GameObject* go = GameObject::Create("thing");
    go->AddComponent<Recorder>(&j, "a");
    // Awake and OnEnable have run inside AddComponent, before any frame; Start waits for the first
    // step.
    EXPECT_EQ(Drain(j), (Journal{"a:Awake", "a:OnEnable"}));

    runtime.Step(0.1);
    EXPECT_EQ(Drain(j), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));

    Ref<GameObject> ref(go);
    // The hook also runs in the third step. The frame number check then keeps it from using go,
    // which is a dangling pointer by that time.
    runtime.AddRenderHook([&] {
        if (Time::frameCount == 2) {
            Destroy(go);
            // Written right after Destroy: the handle still tests true here, and OnDisable follows
            // only once the hooks are done.
            j.push_back(ref ? "render:alive" : "render:gone");
        }
    });
    runtime.Step(0.1);
    EXPECT_EQ(Drain(j), (Journal{"a:Update", "a:LateUpdate", "render:alive", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    runtime.Step(0.1);
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationAndDisableStopsUpdates) {
    Journal j;  // outlives the frame loop, whose teardown still reports
    Runtime runtime;
    GameObject* parent = GameObject::Create("parent");
    // Deactivated before the child gets its component, so adding the recorder cannot wake it.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    auto* r = child->AddComponent<Recorder>(&j, "c");
    runtime.Step(0.1);
    EXPECT_TRUE(j.empty()) << "no callback may reach an object that was never active";

    parent->SetActive(true);
    // Activating the parent wakes the child within the SetActive call; no step is needed.
    EXPECT_EQ(Drain(j), (Journal{"c:Awake", "c:OnEnable"}));
    runtime.Step(0.1);
    EXPECT_EQ(Drain(j), (Journal{"c:Start", "c:Update", "c:LateUpdate"}));

    r->SetEnabled(false);
    runtime.Step(0.1);
    EXPECT_EQ(Drain(j), (Journal{"c:OnDisable"}));
    r->SetEnabled(true);
    parent->SetActive(false);  // already started: toggling never calls Start again
    parent->SetActive(true);
    runtime.Step(0.1);
    // Enabling the component gives the first OnEnable, and toggling the parent gives OnDisable and
    // the second OnEnable. The step then adds Update and LateUpdate, with no Start.
    EXPECT_EQ(Drain(j), (Journal{"c:OnEnable", "c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}));
}

TEST(Lifecycle, DestroyingAParentDestroysChildrenAndOnlyTheDestroyedComponentGoes) {
    Journal j;  // outlives the frame loop, whose teardown still reports
    Runtime runtime;
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>(&j, "p");
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>(&j, "c");
    auto* extra = child->AddComponent<Recorder>(&j, "x");
    Ref<Recorder> extraRef(extra);
    Ref<GameObject> childRef(child);
    runtime.Step(0.1);
    Drain(j);

    // Lookup and lifetime part here: GetComponents skips the component at once, while the object
    // itself goes in the next step, when extraRef empties.
    Destroy(extra);
    EXPECT_EQ(child->GetComponents<Recorder>().size(), 1u) << "a component asked to go is no longer found";
    runtime.Step(0.1);
    EXPECT_FALSE(extraRef);
    ASSERT_TRUE(childRef);
    EXPECT_EQ(child->components().size(), 1u);
    Drain(j);

    Destroy(parent);
    Destroy(parent);  // a repeated request does nothing
    runtime.Step(0.1);
    // Only the last four lines are compared, so what the frame wrote before the teardown does not
    // matter. Every OnDisable comes before the first OnDestroy, parent before child in both
    // rounds.
    Journal tail(j.end() - 4, j.end());
    EXPECT_EQ(tail, (Journal{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(childRef);
}

namespace {

// Keeps what Awake could see of target, so a test can tell whether the reference was set before or
// after waking.
class Wired : public Behaviour {
public:
    Ref<GameObject> target;
    std::string seenInAwake;

protected:
    void Awake() override { seenInAwake = target ? target->name : "(none)"; }
};

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Behaviour {
public:
    // Public so that tests can set it back to 0 between frames.
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

}  // namespace

TEST(Lifecycle, TemplateBuildersWireReferencesBeforeAwake) {
    Runtime runtime;
    Prefabs::Register("card", [](GameObject& root) {
        // AddComponent must not wake the component yet: target is set on the next line, and an
        // Awake run here would record "(none)".
        auto* w = root.AddComponent<Wired>();
        w->target = GameObject::Create("label", &root);
    });
    GameObject* parent = GameObject::Create("parent");
    auto* wired = Instantiate<Wired>("card", parent);
    ASSERT_NE(wired, nullptr);
    EXPECT_EQ(wired->seenInAwake, "label");
    EXPECT_EQ(wired->gameObject()->parent(), parent);
    // The instance takes the name under which its template was registered.
    EXPECT_EQ(wired->gameObject()->name, "card");

    Engine::Testing::LogCapture log;
    EXPECT_EQ(Instantiate("missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "missing"));

    Prefabs::Register("broken", [](GameObject& root) {
        root.AddComponent<Wired>();
        throw std::runtime_error("half built");
    });
    // The builder's exception is logged and turned into a null result; it does not reach the
    // caller.
    EXPECT_EQ(Instantiate("broken", parent), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Exception, "half built"));
    runtime.Step(0.1);
    // Counted after a step, so that a removal put off to the end of the frame has happened too.
    // The one child left is the earlier "card".
    EXPECT_EQ(parent->childCount(), 1) << "a failed template leaves nothing behind";
}

TEST(Lifecycle, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    Engine::Testing::LogCapture log;
    Runtime runtime;
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Thrower>();
    auto* counter = go->AddComponent<Counter>();
    runtime.Step(0.1);
    runtime.Step(0.1);
    // Two steps give two updates although a component of the same object throws: the exception
    // ends neither the frame nor the updates of its neighbour.
    EXPECT_EQ(counter->updates, 2);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

TEST(Lifecycle, ApplicationEventsReachEnabledBehavioursAndQuitEndsTheLoop) {
    Journal j;  // outlives the frame loop, whose teardown still reports
    Runtime runtime;
    // Three recorders cover the cases: enabled, disabled, and enabled on an inactive object. The
    // exact journal below shows that pause and focus reach the first one only.
    GameObject::Create("on")->AddComponent<Recorder>(&j, "on");
    GameObject::Create("off")->AddComponent<Recorder>(&j, "off")->SetEnabled(false);
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Recorder>(&j, "hidden");
    hidden->SetActive(false);
    runtime.Step(0.1);
    Drain(j);

    runtime.SendApplicationPause(true);
    runtime.SendApplicationFocus(false);
    EXPECT_EQ(Drain(j), (Journal{"on:Pause(true)", "on:Focus(false)"}));

    int frames = 0;
    runtime.AddPollHook([&] {
        // The third poll asks to quit. As frames ends at 3, the loop does not poll again after
        // that.
        if (++frames == 3) Application::Quit();
    });
    runtime.SetTargetFrameRate(0);
    runtime.Run();  // returns once the quit is delivered
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(runtime.HasQuit());
    // Counted rather than compared as a whole, because the journal also holds the update lines of
    // the frames that Run made.
    EXPECT_EQ(std::count(j.begin(), j.end(), "on:Quit"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "off:Quit"), 0);
    EXPECT_FALSE(runtime.RunUntil([] { return false; }, 5));
}

TEST(Lifecycle, SetParentKeepsTheTreeSoundAndSiblingOrderIsTheChildOrder) {
    Journal j;
    Engine::Testing::LogCapture log;
    Runtime runtime;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", a);
    // Both calls are refused: b cannot be its own parent, and a cannot go below its own child c,
    // which would close a loop. The tree stays as it was and a remains a root.
    b->SetParent(b);
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "child of itself"));

    // The children go from b, c to c, b, which moves b from index 0 to 1.
    c->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), c);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetParent(nullptr);
    EXPECT_EQ(a->childCount(), 1);
    // An object without a parent becomes a root of the scene it was already in.
    EXPECT_EQ(b->scene(), a->scene());

    c->AddComponent<Recorder>(&j, "c");
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    c->SetParent(off);
    // Moving an active object below an inactive one counts as deactivation: OnDisable comes from
    // SetParent itself, without a step.
    EXPECT_EQ(Drain(j), (Journal{"c:Awake", "c:OnEnable", "c:OnDisable"}));
}

namespace {

// Counts heap allocations while armed.
std::atomic<long> g_allocations{0};
// True only around the measured steps, so that allocations made by setup, by the test framework
// and by other tests are not counted.
std::atomic<bool> g_counting{false};

}  // namespace

// Replaces the allocator of the whole test program. The default array form forwards here, so
// arrays are counted too. A size of 0 becomes 1 because malloc(0) may return null, which would be
// taken for a failure.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The memory comes from malloc, so both forms have to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(Lifecycle, AFrameOfIdleBehavioursAllocatesNothing) {
    Runtime runtime;
    for (int i = 0; i < 1000; ++i) GameObject::Create("idle")->AddComponent<CoreTest::Host>();
    runtime.Step(1.0 / 60);  // first frame starts them
    runtime.Step(1.0 / 60);
    // Makes sure the measured frames really have 1000 behaviours to go through; an empty loop
    // would pass without proving anything.
    EXPECT_EQ(runtime.LiveBehaviourCount(), 1000);
    g_allocations = 0;
    g_counting = true;
    // Nothing but the steps may run while counting is on: an expectation or a string built here
    // could allocate and spoil the result.
    for (int i = 0; i < 10; ++i) runtime.Step(1.0 / 60);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

namespace {

// Counts its late updates only: its Update is the empty one.
class LateCounter : public Behaviour {
public:
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};

}  // namespace

// Behaviours whose updates are empty are passed over once found so; those with one keep getting
// it every frame however the list of live behaviours is rearranged around them (behaviours
// disabled, destroyed, enabled again, added).
TEST(Lifecycle, UpdatesReachEveryBehaviourWithOneWhileTheLiveListIsRearranged) {
    Runtime runtime;
    std::vector<Counter*> counters;
    std::vector<LateCounter*> lates;
    std::vector<CoreTest::Host*> idle;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::Create("o" + std::to_string(i));
        idle.push_back(go->AddComponent<CoreTest::Host>());
        // Gives 10 counters (objects 0, 3, ... 27) and 6 late counters (0, 5, ... 25); objects 0
        // and 15 carry both.
        if (i % 3 == 0) counters.push_back(go->AddComponent<Counter>());
        if (i % 5 == 0) lates.push_back(go->AddComponent<LateCounter>());
    }
    auto step = [&](int frame) {
        // Clearing the counts before the step makes the expected value exactly 1, so a behaviour
        // updated twice fails the test just as one passed over does.
        for (Counter* c : counters) c->updates = 0;
        for (LateCounter* l : lates) l->lateUpdates = 0;
        runtime.Step(1.0 / 60);
        for (std::size_t i = 0; i < counters.size(); ++i)
            EXPECT_EQ(counters[i]->updates, counters[i]->enabled() ? 1 : 0) << "counter " << i << ", frame " << frame;
        for (std::size_t i = 0; i < lates.size(); ++i)
            EXPECT_EQ(lates[i]->lateUpdates, 1) << "late " << i << ", frame " << frame;
    };
    runtime.Step(1.0 / 60);  // starts them
    // Even frames touch the even idle ones, odd frames the odd ones. Frames 0 and 1 change
    // nothing, 2 and 3 disable both halves, 4 and 5 enable them again, 6 and 7 disable them once
    // more.
    for (int frame = 0; frame < 8; ++frame) {
        // Gaps open before and after the updating ones and are closed by the next frame.
        for (std::size_t i = frame % 2; i < idle.size(); i += 2) idle[i]->SetEnabled(frame % 4 < 2);
        if (frame == 3) Destroy(idle[0]->gameObject()->AddComponent<CoreTest::Host>());
        // Off for frames 4 and 5, where step expects 0 updates, and back from frame 6 on.
        if (frame == 4) counters[1]->SetEnabled(false);
        if (frame == 6) counters[1]->SetEnabled(true);
        if (frame == 5) counters.push_back(GameObject::Create("late")->AddComponent<Counter>());
        if (frame == 5) runtime.Step(1.0 / 60);  // the new one starts
        step(frame);
    }
}
