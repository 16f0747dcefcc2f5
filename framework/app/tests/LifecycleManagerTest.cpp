/*
 * Drives a lifecycle manager through a simulated engine runtime and checks which module calls
 * result and in what order. Each module and event subscriber writes to one journal in the fixture,
 * so a single list comparison covers both the calls and their order. Tests register modules with
 * Add, then send engine callbacks or start the InitializeModules routine and step frames by hand.
 * Flags on the modules simulate slow or failing ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/errors/ArgumentNullException.h"
#include "framework/testsupport/FrameFixture.h"

namespace {

using Journal = std::vector<std::string>;

// A module that writes "<name>.<Operation>" into a shared journal.
class JournalModule : public KVKit::IKVAppComponent {
public:
    JournalModule(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void Initialize() override {
        Note("Initialize");
        // The note is written before the throw, so the journal also shows attempts that failed.
        if (throwOnInitialize) throw std::runtime_error("no backend");
    }
    void Shutdown() override { Note("Shutdown"); }
    void NotifyAppPause() override { Note("Pause"); }
    void NotifyAppResume() override { Note("Resume"); }
    void NotifyGotFocus() override { Note("GotFocus"); }
    void NotifyLostFocus() override { Note("LostFocus"); }
    void ForcePersist() override { Note("ForcePersist"); }
    bool Initialized() const override { return ready; }

    // Starts true, so a module counts as initialised at once unless a test clears the flag. Tests
    // flip it between frames to simulate a slow start.
    bool ready = true;
    bool throwOnPause = false;
    bool throwOnInitialize = false;

private:
    // Appends the entry first and throws afterwards, so a failing pause still appears in the
    // journal. The comparison goes through std::string because comparing two char pointers would
    // compare addresses.
    void Note(const char* what) {
        journal_.push_back(name_ + "." + what);
        if (throwOnPause && std::string(what) == "Pause") throw std::runtime_error("pause failed");
    }
    Journal& journal_;
    std::string name_;
};

class LifecycleManagerTest : public FrameFixture {
protected:
    // Registration order is the order of the Add calls, which the expected journals rely on. The
    // returned pointer shares the registered object, so a test can change its flags later.
    std::shared_ptr<JournalModule> Add(const std::string& name) {
        auto module = std::make_shared<JournalModule>(journal, name);
        manager->RegisterModule(module);
        return module;
    }
    // Events write to the same journal as the modules, which makes their position relative to the
    // module calls testable.
    void ListenToEvents() {
        manager->PauseEvent.Subscribe(
            [this](bool p) { journal.push_back(p ? "PauseEvent(true)" : "PauseEvent(false)"); });
        manager->ShutdownEvent.Subscribe([this] { journal.push_back("ShutdownEvent"); });
    }
    Journal journal;
};

// Resume, focus gained and persist walk in registration order; pause, focus lost and shutdown walk
// in reverse, so with a, b, c registered a pause reaches c first. PauseEvent follows the modules,
// while ShutdownEvent precedes them. Quit has to stay the last case, because all cases share one
// manager and it shuts the modules down.
TEST_F(LifecycleManagerTest, EngineCallbacksReachModulesInTheirWalkOrder) {
    struct Case {
        const char* name;
        std::function<void(Engine::Runtime&, KVKit::KVAppLifecycleManager&)> send;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"pause",
         [](Engine::Runtime& r, auto&) { r.SendApplicationPause(true); },
         {"c.Pause", "b.Pause", "a.Pause", "PauseEvent(true)"}},
        {"resume",
         [](Engine::Runtime& r, auto&) { r.SendApplicationPause(false); },
         {"a.Resume", "b.Resume", "c.Resume", "PauseEvent(false)"}},
        {"focus gained",
         [](Engine::Runtime& r, auto&) { r.SendApplicationFocus(true); },
         {"a.GotFocus", "b.GotFocus", "c.GotFocus"}},
        {"focus lost",
         [](Engine::Runtime& r, auto&) { r.SendApplicationFocus(false); },
         {"c.LostFocus", "b.LostFocus", "a.LostFocus"}},
        {"force persist",
         [](auto&, KVKit::KVAppLifecycleManager& m) { m.ForcePersist(); },
         {"a.ForcePersist", "b.ForcePersist", "c.ForcePersist"}},
        {"quit",
         [](Engine::Runtime& r, auto&) {
             // The request is followed by a step, and the journal is compared only after both.
             r.RequestQuit();
             r.Step(0.01);
         },
         {"ShutdownEvent", "c.Shutdown", "b.Shutdown", "a.Shutdown"}},
    };
    Add("a");
    Add("b");
    Add("c");
    ListenToEvents();
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an expected list holds just the entries of its own callback.
        journal.clear();
        c.send(runtime, *manager);
        EXPECT_EQ(journal, c.expected);
    }
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "KV library components have been shutdown"));
}

// The focus call adds nothing to the journal, so the single entry comes from the pause. Only
// PauseEvent and ShutdownEvent are subscribed here.
TEST_F(LifecycleManagerTest, WithoutModulesPauseStillRaisesItsEventAndFocusRaisesNone) {
    ListenToEvents();
    runtime.SendApplicationPause(true);
    runtime.SendApplicationFocus(false);
    EXPECT_EQ(journal, (Journal{"PauseEvent(true)"}));
}

TEST_F(LifecycleManagerTest, AThrowingModuleStopsTheWalk) {
    Add("a");
    auto b = Add("b");
    Add("c");
    // The walk goes c, b, a, so a failure in the middle module shows both that c was reached and
    // that a was not.
    b->throwOnPause = true;
    Frame();
    runtime.SendApplicationPause(true);  // the engine logs the exception
    EXPECT_EQ(journal, (Journal{"c.Pause", "b.Pause"}));
}

// FAIL covers the case where nothing is thrown; another exception type would escape the catch and
// fail the test as well.
TEST_F(LifecycleManagerTest, RegisteringNoModuleNamesTheParameter) {
    try {
        manager->RegisterModule(nullptr);
        FAIL() << "no error";
    } catch (const KVKit::ArgumentNullException& e) {
        EXPECT_NE(std::string(e.what()).find("module"), std::string::npos);
    }
}

TEST_F(LifecycleManagerTest, InitialisationStartsOneModuleAtATimeAndReportsProgress) {
    auto a = Add("a");
    auto b = Add("b");
    a->ready = false;
    std::vector<float> progress;
    manager->ModuleProgressEvent.Subscribe([&](float p) { progress.push_back(p); });
    auto routine = manager->StartRoutine(manager->InitializeModules());

    // No frame has run yet: starting the routine already initialises the first module.
    EXPECT_EQ(journal, (Journal{"a.Initialize"}));
    Frames(3, 0.1);
    EXPECT_EQ(journal, (Journal{"a.Initialize"})) << "b must wait for a";
    a->ready = true;
    Frame(0.1);
    EXPECT_EQ(journal, (Journal{"a.Initialize", "b.Initialize"}));
    // Progress is the share of finished modules: 0/2 at the start, 1/2 after a, 2/2 after b.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_FALSE(routine.IsRunning());
}

// With no modules there is no share to compute, so the only report is the initial 0 and the
// routine ends without a frame.
TEST_F(LifecycleManagerTest, InitialisationWithoutModulesOnlyReportsZero) {
    std::vector<float> progress;
    manager->ModuleProgressEvent.Subscribe([&](float p) { progress.push_back(p); });
    auto routine = manager->StartRoutine(manager->InitializeModules());
    EXPECT_EQ(progress, (std::vector<float>{0.0f}));
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(LifecycleManagerTest, AModuleThatNeverReportsReadyIsLoggedAndStartUpGoesOn) {
    auto stuck = Add("stuck");
    Add("next");
    stuck->ready = false;
    manager->moduleInitializationTimeout = 2.0f;
    auto routine = manager->StartRoutine(manager->InitializeModules());
    // 19 frames of 0.1 s make 1.9 s, just short of the 2 s limit, so the second module must not
    // have started. Two more frames reach 2.1 s, which leaves a margin for float rounding around
    // exactly 2.0.
    Frames(19, 0.1);
    EXPECT_EQ(journal, (Journal{"stuck.Initialize"}));
    Frames(2, 0.1);
    EXPECT_EQ(journal, (Journal{"stuck.Initialize", "next.Initialize"}));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "did not report itself initialised within 2 s"));
    EXPECT_FALSE(routine.IsRunning());
}

TEST_F(LifecycleManagerTest, AModuleThatThrowsInInitializeIsLoggedByNameAndTheRestStillStart) {
    auto broken = Add("broken");
    Add("next");
    broken->throwOnInitialize = true;
    // Left not ready on purpose: the routine still finishes within two frames, which shows that a
    // module that threw is not waited for.
    broken->ready = false;
    std::vector<float> progress;
    manager->ModuleProgressEvent.Subscribe([&](float p) { progress.push_back(p); });
    auto routine = manager->StartRoutine(manager->InitializeModules());
    Frames(2, 0.1);
    EXPECT_EQ(journal, (Journal{"broken.Initialize", "next.Initialize"}));
    // The log names the class and not the journal name, so "broken" and "next" both appear as
    // JournalModule.
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Module JournalModule failed in Initialize: no backend"));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "[KVApp] Module initialized: JournalModule"));
    // A failed module counts as finished, so progress still reaches 1.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_FALSE(routine.IsRunning());

    // A restart walks the same objects again; the failure does not stick.
    journal.clear();
    broken->throwOnInitialize = false;
    broken->ready = true;
    routine = manager->StartRoutine(manager->InitializeModules());
    Frames(2, 0.1);
    EXPECT_EQ(journal, (Journal{"broken.Initialize", "next.Initialize"}));
    EXPECT_FALSE(routine.IsRunning());
}

}  // namespace
