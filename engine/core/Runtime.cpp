/*
 * Runs a game loop: each frame advances the clocks, then runs input and poll hooks, scene
 * operations, Start, Update, routines, LateUpdate, render hooks and end-of-frame routines, and
 * destroys queued objects last. Callbacks can create, disable or delete objects at nearly any
 * point, so the loops here walk lists by index, leave null gaps instead of erasing, and hold an
 * object's Life to learn whether it survived a call. Compaction is left to moments when no loop is
 * walking the list. Scene loads collect new components and wake them together once the build ends,
 * which in turn feeds the queue of pending Starts. Run paces real time, while Step and RunUntil
 * drive the same frame with a given delta.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/RuntimeSceneData.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Not owning: the constructor sets it and the destructor clears it after the last callbacks have
// run.
Runtime* g_current = nullptr;

// The order matters: SuspendFor compares phase_ with kEndOfFrame to tell whether the end of this
// frame is still ahead. kOutside also compares lower, so that test needs inFrame_ as well.
enum Phase {
    kOutside = 0,
    kInput,
    kPoll,
    kScenes,
    kStart,
    kUpdate,
    kRoutines,
    kLateUpdate,
    kRender,
    kEndOfFrame,
    kDestroy
};

// Hook phases.
constexpr int kHookInput = 0;
constexpr int kHookPoll = 1;
constexpr int kHookRender = 2;

// Callbacks may create or destroy more objects; these bound the follow-up rounds.
constexpr int kMaxRounds = 64;
// Tolerance for time waits, so that ten steps of 0.1 s satisfy a one-second wait.
constexpr double kTimeEpsilon = 1e-6;
// Changed player preferences are written at most this often (seconds of real time).
constexpr double kPreferencesSaveInterval = 1.0;

// Logs whatever f throws and returns normally, so one failing callback doesn't keep the next from
// running. Callers also rely on this for bookkeeping: iterating_ is lowered by a plain statement
// after the call, and an escaping exception would leave it raised and block CompactLive for good.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(std::string("[Runtime] ") + what + " threw: " + e.what());
    } catch (...) {
        Debug::LogException(std::string("[Runtime] ") + what + " threw an unknown exception");
    }
}

std::string SceneLabel(const Scene& scene) {
    return "\"" + scene.name() + "\" of bundle \"" + scene.bundleName() + "\"";
}

}  // namespace

Runtime::Runtime() : scenes_(std::make_unique<SceneData>()) {
    // Thrown before g_current is touched. A constructor that throws gets no destructor call, so
    // the runtime that already exists stays registered.
    if (g_current) throw std::logic_error("Runtime: only one frame loop may exist at a time");
    g_current = this;
    Time::deltaTime = 0.0f;
    Time::unscaledDeltaTime = 0.0f;
    Time::time = 0.0;
    Time::unscaledTime = 0.0;
    Time::realtimeSinceStartup = 0.0;
    Time::frameCount = 0;
    Time::timeScale = 1.0f;
    // The kept scene is held apart from the loaded list, so a Single load, which empties that
    // list, leaves its objects alone.
    scenes_->kept = std::make_unique<Scene>("", "DontDestroyOnLoad");
    scenes_->kept->loaded_ = true;
    auto initial = std::make_unique<Scene>("", "");
    initial->loaded_ = true;
    // The raw pointer is taken before the move below. Moving the unique_ptr doesn't move the
    // Scene, so the pointer stays valid.
    scenes_->SetActive(initial.get());
    scenes_->loaded.push_back(std::move(initial));
    live_.reserve(1024);
    routines_.reserve(64);
}

// Routines stop first, while their hosts still exist. OnDisable and OnDestroy may start new ones
// during the destruction, hence the second pass. g_current is cleared last so that those callbacks
// can still reach the runtime.
Runtime::~Runtime() {
    for (auto& state : routines_) StopState(*state);
    DestroyAllObjects();
    for (auto& state : routines_) StopState(*state);
    routines_.clear();
    scenes_->pending.clear();
    g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

// ---- the frame ----

void Runtime::Step(double deltaSeconds) { RunFrame(std::max(0.0, deltaSeconds)); }

// Tests the condition before each frame and once more after the last: with maxFrames 3 it runs up
// to three frames and makes up to four tests. With 0 it only tests. The condition comes before the
// quit check, so one met in the quitting frame still returns true.
bool Runtime::RunUntil(const std::function<bool()>& condition, int maxFrames, double deltaSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        if (quitDelivered_) return false;
        Step(deltaSeconds);
    }
    return condition();
}

// The callback is copied under the lock and called outside it, so it may itself use this waker
// without deadlocking. awake_ stays set until a WaitUntil consumes it, so a wake that comes before
// the sleep isn't lost.
void FrameWaker::Wake() {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        awake_ = true;
        wake = wake_;
    }
    woken_.notify_all();
    if (wake) wake();
}

// The two belong together: wait replaces the condition variable while the loop is idle, and wake
// is what Wake calls to cut that wait short. With an empty wait, WaitUntil falls back to the
// condition variable.
void FrameWaker::SetWait(Wait wait, std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wait_ = std::move(wait);
    wake_ = std::move(wake);
}

// Sleeps until the deadline or a Wake, and with orInput through the installed wait function if
// there is one. If awake_ is already set, the other branch is taken and its predicate returns at
// once.
void FrameWaker::WaitUntil(std::chrono::steady_clock::time_point deadline, bool orInput) {
    std::unique_lock lock(mutex_);
    if (orInput && wait_ && !awake_) {
        Wait wait = wait_;
        // Released during the outside wait, since Wake needs this mutex. notify_all doesn't reach
        // that wait; the wake callback has to.
        lock.unlock();
        wait(deadline);
        lock.lock();
    } else {
        woken_.wait_until(lock, deadline, [this] { return awake_; });
    }
    awake_ = false;
}

// True when something needs the very next frame. Conditions count because they are polled once a
// frame, and a held-back scene load counts as long as it is pending. Timed waits are left to
// NextWantedTime, and an EndOfAnyFrame wait asks for nothing: it resumes with whichever frame
// comes.
bool Runtime::NextFrameWanted() const {
    using Detail::RoutineWait;
    if (frameRequested_ || !toStart_.empty() || !scenes_->pending.empty() || quitRequested_) return true;
    for (const auto& state : routines_) {
        if (state->stopped || state->finished || !state->handle) continue;
        if (state->wait == RoutineWait::NextFrame || state->wait == RoutineWait::EndOfFrame ||
            state->wait == RoutineWait::Condition)
            return true;
    }
    return false;
}

// Puts each timed wait on the realtimeSinceStartup axis and returns the earliest. For a scaled
// wait the remainder is divided by the time scale: with time 10, wake time 12 and scale 0.5, the
// frame is wanted in 4 real seconds. At scale 0 scaled time stands still, so such waits are
// skipped, which also avoids dividing by zero.
double Runtime::NextWantedTime() const {
    using Detail::RoutineWait;
    double at = frameWantedAt_;
    for (const auto& state : routines_) {
        if (state->stopped || state->finished || !state->handle) continue;
        if (state->wait == RoutineWait::RealTime) {
            at = std::min(at, Time::realtimeSinceStartup + (state->wakeTime - Time::unscaledTime));
        } else if (state->wait == RoutineWait::ScaledTime && Time::timeScale > 0.0f) {
            at = std::min(at, Time::realtimeSinceStartup + (state->wakeTime - Time::time) / Time::timeScale);
        }
    }
    return at;
}

void Runtime::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quitDelivered_) {
        const auto frameStart = Clock::now();
        // Measured from frame start to frame start, so it includes both the work and the sleep of
        // the previous round. The first delta is close to zero.
        const double delta = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        RunFrame(delta);
        // Zero or a negative rate means no pacing: the next frame begins at once.
        if (targetFrameRate_ <= 0) continue;
        const auto budget =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
        // Counted from the start of the frame, so the work already done uses up part of the
        // budget. At 50 frames a second the budget is 20 ms, and a frame that took 15 ms leaves 5
        // ms to wait.
        auto deadline = frameStart + budget;
        // While something moves, frames come at the frame rate, inputs read by the next one (a
        // drag's many movements drawn once a frame). When nothing does, the loop sleeps until what
        // was asked for, an input or a wake, or the idle tick, and an input is drawn at once.
        const bool moving = NextFrameWanted();
        if (!moving) {
            // The cap at kIdleTick must come before the conversion below: with nothing requested,
            // the wanted time is 1e300, which would overflow the clock's integer duration.
            const double wantedIn = std::min(NextWantedTime() - Time::realtimeSinceStartup, kIdleTick);
            deadline = std::max(deadline, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                             std::chrono::duration<double>(std::max(0.0, wantedIn))));
        }
        waker_->WaitUntil(deadline, !moving);
    }
}

// The earliest request wins: asking for 8 and then 5 leaves 5. RunFrame resets the value, so a
// request lasts only until the next frame begins and must then be made again.
void Runtime::RequestFrameAt(double realtimeSinceStartup) {
    frameWantedAt_ = std::min(frameWantedAt_, realtimeSinceStartup);
}

void Runtime::RunFrame(double realDelta) {
    inFrame_ = true;
    // Both requests are cleared before any callback runs, so those made during this frame count
    // towards the next one.
    frameRequested_ = false;
    frameWantedAt_ = 1e300;
    Time::frameCount += 1;
    // A negative scale counts as 0, so scaled time never runs backwards. A delta of 0.5 at scale 2
    // adds 1.0 to time and 0.5 to unscaledTime.
    const float scale = std::max(0.0f, Time::timeScale);
    Time::unscaledDeltaTime = static_cast<float>(realDelta);
    Time::deltaTime = static_cast<float>(realDelta * scale);
    Time::unscaledTime += realDelta;
    Time::time += realDelta * scale;
    Time::realtimeSinceStartup += realDelta;

    phase_ = kInput;
    RunHooks(kHookInput);
    phase_ = kPoll;
    RunHooks(kHookPoll);
    phase_ = kScenes;
    // Before RunStarts, so that behaviours woken by a scene load get their Start, and then their
    // first Update, in this same frame.
    CompleteSceneOperations();
    phase_ = kStart;
    RunStarts();
    phase_ = kUpdate;
    RunUpdates(false);
    phase_ = kRoutines;
    ResumeRoutines(false);
    phase_ = kLateUpdate;
    RunUpdates(true);
    phase_ = kRender;
    RunHooks(kHookRender);
    phase_ = kEndOfFrame;
    ResumeRoutines(true);
    phase_ = kDestroy;
    // Objects queued by RequestDestroy stay allocated until here, so the earlier phases can still
    // touch them. Both compactions follow because destruction leaves gaps in live_ and stopped
    // routines behind.
    DestroyPending();
    CompactRoutines();
    CompactLive();
    phase_ = kOutside;
    inFrame_ = false;
    // Quit waits for the frame to finish. DeliverQuit saves the preferences itself, so the timed
    // save is only for the other case.
    if (quitRequested_ && !quitDelivered_)
        DeliverQuit();
    else
        SavePreferencesIfDue();
}

void Runtime::SavePreferencesIfDue() {
    if (!PlayerPrefs::HasUnsavedChanges()) return;
    // Changes made within the interval stay unsaved until a later frame finds it over, or until
    // DeliverQuit saves regardless of the interval.
    if (Time::realtimeSinceStartup - lastPreferencesSave_ < kPreferencesSaveInterval - kTimeEpsilon) return;
    lastPreferencesSave_ = Time::realtimeSinceStartup;
    PlayerPrefs::Save();
}

// ---- hooks ----

int Runtime::AddInputHook(Hook hook) {
    // The entry takes the current token and the return below hands out the same value before
    // raising it, so they match. The three Add methods share one list and one counter and differ
    // only in the phase tag.
    hooks_.push_back(std::make_shared<HookEntry>(HookEntry{nextHookToken_, kHookInput, std::move(hook)}));
    return nextHookToken_++;
}

int Runtime::AddPollHook(Hook hook) {
    hooks_.push_back(std::make_shared<HookEntry>(HookEntry{nextHookToken_, kHookPoll, std::move(hook)}));
    return nextHookToken_++;
}

int Runtime::AddRenderHook(Hook hook) {
    hooks_.push_back(std::make_shared<HookEntry>(HookEntry{nextHookToken_, kHookRender, std::move(hook)}));
    return nextHookToken_++;
}

// Only marks the entry, because a hook may remove itself or another while RunHooks is walking the
// list. The erasing happens there, after the loop. An unknown token does nothing.
void Runtime::RemoveHook(int token) {
    for (auto& entry : hooks_)
        if (entry->token == token) {
            entry->removed = true;
            hooksRemoved_ = true;
        }
}

void Runtime::RunHooks(int phase) {
    // Fixed before the loop: a hook added during this run is passed over until the next one. The
    // list is indexed since adding may reallocate it.
    const size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<HookEntry> entry = hooks_[i];  // keeps the hook alive while it runs
        if (entry->phase != phase || entry->removed || !entry->hook) continue;
        Guarded("a frame hook", [&] { entry->hook(); });
    }
    if (hooksRemoved_) {
        std::erase_if(hooks_, [](const auto& e) { return e->removed; });
        hooksRemoved_ = false;
    }
}

// ---- application events ----

void Runtime::SendApplicationPause(bool paused) {
    // While iterating_ is above zero CompactLive does nothing, so slots keep their places even if
    // a callback steps a frame. A behaviour disabled during the loop becomes a null slot and is
    // skipped; one activated lands past n and isn't told.
    ++iterating_;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = live_[i]) Guarded("OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    --iterating_;
}

void Runtime::SendApplicationFocus(bool focused) {
    ++iterating_;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = live_[i]) Guarded("OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
    --iterating_;
}

void Runtime::DeliverQuit() {
    // Set before the callbacks, so a frame stepped from inside one of them can't deliver the quit
    // a second time. It is also what ends Run.
    quitDelivered_ = true;
    ++iterating_;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = live_[i]) Guarded("OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    --iterating_;
    PlayerPrefs::Save();
}

// Gaps are slots not yet compacted: seven slots with two gaps make five live behaviours.
int Runtime::LiveBehaviourCount() const { return static_cast<int>(live_.size()) - liveGaps_; }

// A nested routine has its own state, so a routine waiting for a child counts as two.
int Runtime::RoutineCount() const {
    int count = 0;
    for (const auto& state : routines_)
        if (!state->finished && !state->stopped) ++count;
    return count;
}

// ---- life cycle ----

void Runtime::OnComponentAdded(Component& component) {
    // During a build Awake is put off until EndBuild, so it finds the whole batch in place. The
    // Life goes along so that a component deleted in the meantime can be recognised.
    if (buildDepth_ > 0) {
        pendingAwake_.push_back({component.Life(), &component});
        return;
    }
    // On an inactive object nothing happens yet; ActivateTree wakes the component when the object
    // first becomes active.
    if (component.gameObject()->activeInHierarchy()) AwakeComponent(component);
}

void Runtime::AwakeComponent(Component& component) {
    if (component.awoken_ || component.destroyRequested_) return;
    GameObject* owner = component.gameObject();
    // RequestDestroy marks just the object it is given, so a component below a doomed parent is
    // recognised only by climbing the parents.
    for (GameObject* o = owner; o; o = o->parent())
        if (o->IsDestroyRequested()) return;
    // Set before the callback, so re-entering can't run Awake twice. It also lets OnEnabledChanged
    // act if Awake changes the enabled flag.
    component.awoken_ = true;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) return;
    std::shared_ptr<ObjectLife> life = behaviour->Life();
    Guarded("Awake", [&] { behaviour->Awake(); });
    // Awake may have deleted the behaviour; only the Life may be consulted until this test has
    // passed.
    if (!life->object) return;
    if (behaviour->enabled_ && !behaviour->destroyRequested_ && owner->activeInHierarchy()) Activate(*behaviour);
}

// Gives the behaviour a slot at the end of live_ and liveEmpty_, which must grow together.
// Disabling and enabling again before Start queues it twice; RunStarts drops the second entry
// through started_. OnEnable runs last, when all the state is set, so it may disable the behaviour
// again.
void Runtime::Activate(Behaviour& behaviour) {
    if (behaviour.live_) return;
    behaviour.live_ = true;
    behaviour.slot_ = static_cast<int>(live_.size());
    live_.push_back(&behaviour);
    liveEmpty_.push_back(behaviour.emptyUpdates_);
    if (!behaviour.started_) toStart_.push_back(&behaviour);
    Guarded("OnEnable", [&] { behaviour.OnEnable(); });
}

// The slot is set to null rather than erased, because loops further up the call stack may be
// indexing live_. Its liveEmpty_ entry stays until CompactLive removes both.
void Runtime::Deactivate(Behaviour& behaviour) {
    if (!behaviour.live_) return;
    behaviour.live_ = false;
    live_[static_cast<size_t>(behaviour.slot_)] = nullptr;
    behaviour.slot_ = -1;
    ++liveGaps_;
    Guarded("OnDisable", [&] { behaviour.OnDisable(); });
}

// Moves live entries down in order and rewrites their slots: [A, null, C] becomes [A, C], with C's
// slot going from 2 to 1. The write index never passes the read index, so nothing unread is
// overwritten.
void Runtime::CompactLive() {
    if (liveGaps_ == 0 || iterating_ > 0) return;
    size_t out = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (Behaviour* b = live_[i]) {
            b->slot_ = static_cast<int>(out);
            liveEmpty_[out] = liveEmpty_[i];
            live_[out++] = b;
        }
    }
    live_.resize(out);
    liveEmpty_.resize(out);
    liveGaps_ = 0;
}

// Only a change in the hierarchy's state counts. Switching on a child of an inactive parent does
// nothing here; it wakes when the parent's tree is activated.
void Runtime::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    const bool now = object.activeInHierarchy();
    if (wasActiveInHierarchy && !now)
        DeactivateTree(object);
    else if (!wasActiveInHierarchy && now)
        ActivateTree(object);
}

void Runtime::DeactivateTree(GameObject& object) {
    std::shared_ptr<ObjectLife> life = object.Life();
    // The sizes are read again on every pass since OnDisable may add or remove components, and the
    // Life check ends the loop if the object itself is freed.
    for (size_t i = 0; i < object.components_.size() && life->object; ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) {
            // Before OnDisable, so a routine that OnDisable stops to wait for never runs on; the
            // host's routines are ended rather than paused.
            StopAllRoutines(*b);
            Deactivate(*b);
        }
    }
    for (size_t i = 0; i < object.children_.size() && life->object; ++i) {
        GameObject& child = *object.children_[i];
        // A child switched off by its own flag was already inactive with everything below it.
        if (child.activeSelf_) DeactivateTree(child);
    }
}

void Runtime::ActivateTree(GameObject& object) {
    std::shared_ptr<ObjectLife> life = object.Life();
    // activeInHierarchy is tested on each pass because an Awake or OnEnable may switch the object
    // off again, and the remaining components must then stay asleep.
    for (size_t i = 0; i < object.components_.size() && life->object && object.activeInHierarchy(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyRequested_) continue;
        if (!c.awoken_) {
            if (buildDepth_ > 0)
                pendingAwake_.push_back({c.Life(), &c});
            else
                AwakeComponent(c);
        } else if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->enabled_) {
            Activate(*b);
        }
    }
    for (size_t i = 0; i < object.children_.size() && life->object && object.activeInHierarchy(); ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeSelf_) ActivateTree(child);
    }
}

void Runtime::OnEnabledChanged(Behaviour& behaviour) {
    // Before Awake only the flag changes; AwakeComponent reads it once Awake has run.
    if (!behaviour.awoken_ || behaviour.destroyRequested_) return;
    if (behaviour.enabled_ && behaviour.gameObject()->activeInHierarchy())
        Activate(behaviour);
    else if (!behaviour.enabled_)
        Deactivate(behaviour);
}

// Drops the raw pointers the runtime keeps to a behaviour being deleted. In starting_ the entry is
// nulled instead of erased because RunStarts may be indexing through it. No OnDisable is sent from
// here.
void Runtime::OnBehaviourDeleted(Behaviour& behaviour) {
    if (behaviour.live_) {
        live_[static_cast<size_t>(behaviour.slot_)] = nullptr;
        behaviour.live_ = false;
        ++liveGaps_;
    }
    std::erase(toStart_, &behaviour);
    std::replace(starting_.begin(), starting_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
    StopAllRoutines(behaviour);
}

// Builds nest: pending components wake only when the outermost EndBuild brings the depth back to
// zero.
void Runtime::BeginBuild() { ++buildDepth_; }

void Runtime::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Awake may add components (they wake at once: the build is over) or build templates
    // (which wake their own batch).
    std::vector<PendingAwake> batch;
    batch.swap(pendingAwake_);
    for (const PendingAwake& entry : batch) {
        // An Awake earlier in the batch may have deleted this component, so the raw pointer is
        // followed only if its Life still has an object.
        if (!entry.life->object) continue;
        if (entry.component->gameObject()->activeInHierarchy()) AwakeComponent(*entry.component);
    }
}

// The innermost scene being built wins, then the active one. If there is neither, as after the
// last scene was unloaded, a nameless scene is created so that new objects have a home.
Scene* Runtime::BuildTargetScene() const {
    if (!scenes_->building.empty()) return scenes_->building.back();
    if (!scenes_->active) {
        auto scene = std::make_unique<Scene>("", "");
        scene->loaded_ = true;
        scenes_->SetActive(scene.get());
        scenes_->loaded.push_back(std::move(scene));
    }
    return scenes_->active;
}

void Runtime::RunStarts() {
    for (int round = 0; round < kMaxRounds && !toStart_.empty(); ++round) {
        // Behaviours activated by a Start land in the emptied toStart_ and get their turn in the
        // next round. After kMaxRounds the rest waits for the next frame.
        starting_.swap(toStart_);
        ++iterating_;
        for (size_t i = 0; i < starting_.size(); ++i) {
            Behaviour* b = starting_[i];
            // A behaviour disabled before its Start is dropped here. started_ remains false, so
            // enabling it later queues it again.
            if (!b || !b->live_ || b->started_) continue;
            b->started_ = true;
            Guarded("Start", [&] { b->Start(); });
        }
        --iterating_;
        starting_.clear();
    }
}

void Runtime::RunUpdates(bool late) {
    CompactLive();
    ++iterating_;
    // Most behaviours (every graphic) have neither: once found empty they are passed over
    // without being touched.
    const std::uint8_t empty = late ? Behaviour::kEmptyLateUpdate : Behaviour::kEmptyUpdate;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        if ((liveEmpty_[i] & empty) != 0) continue;
        Behaviour* b = live_[i];
        // Activated but not yet started: its Start comes first, in a later RunStarts.
        if (!b || !b->started_) continue;
        if (late)
            Guarded("LateUpdate", [&] { b->LateUpdate(); });
        else
            Guarded("Update", [&] { b->Update(); });
        // The call may have changed emptyUpdates_, so the copy is refreshed. If the behaviour was
        // disabled or deleted its slot no longer holds b, and b must not be read.
        if (live_[i] == b) liveEmpty_[i] = b->emptyUpdates_;
    }
    --iterating_;
}

// ---- destruction ----

void Runtime::RequestDestroy(Object& object) {
    // The flag makes repeated requests count once. The queue holds the Life instead of the object,
    // so an object freed earlier along with its parent is simply skipped by DestroyPending.
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    if (auto* gameObject = dynamic_cast<GameObject*>(&object); gameObject && gameObject->parent_)
        gameObject->parent_->ChildrenChanged();
    destroyQueue_.push_back(object.Life());
}

void Runtime::DestroyPending() {
    for (int round = 0; round < kMaxRounds && !destroyQueue_.empty(); ++round) {
        // Requests made by destruction callbacks go to the other list and form the next round.
        // Whatever is left after kMaxRounds stays queued for the next frame.
        destroying_.swap(destroyQueue_);
        for (auto& life : destroying_)
            if (life->object) DestroyNow(*life->object);
        destroying_.clear();
    }
}

// Reaches inactive children too, which DeactivateTree skips.
void Runtime::StopRoutinesInTree(GameObject& object) {
    for (auto& c : object.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopAllRoutines(*b);
    for (auto& child : object.children_) StopRoutinesInTree(*child);
}

// Goes from parent to children and marks each object and component as it goes, so that their
// callbacks can't start routines on parts already marked. Components that never woke get no
// OnDestroy.
void Runtime::DestroyCallbacksInTree(GameObject& object) {
    std::shared_ptr<ObjectLife> life = object.Life();
    object.destroyRequested_ = true;
    for (size_t i = 0; i < object.components_.size() && life->object; ++i) {
        Component& c = *object.components_[i];
        c.destroyRequested_ = true;
        if (!c.awoken_) continue;
        c.awoken_ = false;  // OnDestroy only once
        if (auto* b = dynamic_cast<Behaviour*>(&c)) Guarded("OnDestroy", [&] { b->OnDestroy(); });
    }
    for (size_t i = 0; i < object.children_.size() && life->object; ++i) DestroyCallbacksInTree(*object.children_[i]);
}

// For an object the order is OnDisable for the tree, OnDestroy for the tree, stopping routines,
// unlinking, freeing. Each group of callbacks may itself free the target, so the Life is checked
// after it.
void Runtime::DestroyNow(Object& target) {
    std::shared_ptr<ObjectLife> life = target.Life();
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        if (object->activeInHierarchy()) DeactivateTree(*object);
        if (!life->object) return;
        DestroyCallbacksInTree(*object);
        if (!life->object) return;
        StopRoutinesInTree(*object);
        // Free it: take it out of its parent or scene.
        auto& list = object->parent_ ? object->parent_->children_ : object->scene()->roots_;
        auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
        if (it == list.end()) return;
        // Ownership is taken out before the entry is erased, so the destructor runs only when the
        // list no longer shows the object and the parent has been told.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        list.erase(it);
        if (object->parent_) object->parent_->ChildrenChanged();
        doomed.reset();
        return;
    }
    auto* component = dynamic_cast<Component*>(&target);
    if (!component) return;
    GameObject* owner = component->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        StopAllRoutines(*b);
        Deactivate(*b);
        if (!life->object) return;
        if (b->awoken_) {
            b->awoken_ = false;
            Guarded("OnDestroy", [&] { b->OnDestroy(); });
        }
        if (!life->object) return;
        // Again, for routines that OnDisable or OnDestroy started.
        StopAllRoutines(*b);
    }
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [component](const auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
    owner->ComponentsChanged();
    doomed.reset();
}

// Keeps destroying the first root, as each DestroyNow shortens the list. Roots created by the
// callbacks fall to a later round, and kMaxRounds ends a chain that keeps creating new ones.
void Runtime::DestroyRoots(Scene& scene) {
    for (int round = 0; round < kMaxRounds && !scene.roots_.empty(); ++round) {
        const size_t count = scene.roots_.size();
        for (size_t i = 0; i < count && !scene.roots_.empty(); ++i) DestroyNow(*scene.roots_.front());
    }
}

void Runtime::DestroyAllObjects() {
    for (auto& scene : scenes_->loaded) DestroyRoots(*scene);
    DestroyRoots(*scenes_->kept);
    // All queued objects were in the scenes just emptied or are dealt with by their Life, so the
    // requests are dropped.
    destroyQueue_.clear();
}

// ---- routines ----

RoutineHandle Runtime::StartRoutine(Behaviour& host, Routine routine) {
    // On success the routine runs at once, inside this call, up to its first wait. An invalid
    // routine yields an empty handle silently; an inactive or doomed host yields one with a
    // warning.
    if (!routine.Valid()) return {};
    if (host.destroyRequested_ || !host.gameObject() || !host.gameObject()->activeInHierarchy()) {
        Debug::LogWarning("[Runtime] a routine cannot start on \"" +
                          (host.gameObject() ? host.gameObject()->name : std::string()) +
                          "\": the object is inactive or destroyed");
        return {};
    }
    // From here the RoutineState is responsible for the coroutine frame, and DestroyFrame ends it.
    // The promise gets a plain pointer back to the state.
    auto handle = routine.Release();
    auto state = std::make_shared<Detail::RoutineState>();
    state->handle = handle;
    state->host = &host;
    handle.promise().state = state.get();
    routines_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void Runtime::StopRoutine(Behaviour& host, const RoutineHandle& handle) {
    // The handle doesn't keep the state alive, so one for a routine long gone does nothing.
    // Neither does a handle that belongs to another host.
    auto state = handle.state_.lock();
    if (state && state->host == &host) StopState(*state);
}

void Runtime::StopAllRoutines(Behaviour& host) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        Detail::RoutineState& state = *routines_[i];
        if (state.host == &host && !state.stopped && !state.finished) StopState(state);
    }
}

// A coroutine can't be destroyed while it is executing, so a running one is only marked and Resume
// frees its frame when control returns.
void Runtime::StopState(Detail::RoutineState& state) {
    if (state.finished || state.stopped) {
        if (!state.running) DestroyFrame(state);
        return;
    }
    state.stopped = true;
    routinesDirty_ = true;
    if (state.child) {
        // Cut first, so that the child's end can't resume the parent being stopped.
        state.child->parent = nullptr;
        StopState(*state.child);
        state.child.reset();
    }
    if (!state.running) DestroyFrame(state);
}

void Runtime::DestroyFrame(Detail::RoutineState& state) {
    if (!state.handle) return;
    // The handle is cleared before destroy, since destructors of the coroutine's locals may call
    // back into the runtime and would otherwise destroy the frame twice.
    auto handle = std::exchange(state.handle, {});
    state.condition = nullptr;
    handle.destroy();
}

void Runtime::SuspendFor(Detail::RoutineState& state, Detail::RoutineWait wait, double seconds,
                         std::function<bool()> condition) {
    using Detail::RoutineWait;
    state.wait = wait;
    state.condition = std::move(condition);
    switch (wait) {
        case RoutineWait::EndOfFrame:
        case RoutineWait::EndOfAnyFrame:
            // Asked for in the Update of frame 7, the wait ends in frame 7; asked for during the
            // end-of-frame phase or between frames, it ends in frame 8.
            state.readyFrame = (inFrame_ && phase_ < kEndOfFrame) ? Time::frameCount : Time::frameCount + 1;
            break;
        case RoutineWait::ScaledTime:
            state.readyFrame = Time::frameCount + 1;
            // A negative time counts as zero, but readyFrame still holds the routine until the
            // next frame. At time 3.0 a wait of 0.5 sets wakeTime to 3.5.
            state.wakeTime = Time::time + std::max(0.0, seconds);
            break;
        case RoutineWait::RealTime:
            state.readyFrame = Time::frameCount + 1;
            state.wakeTime = Time::unscaledTime + std::max(0.0, seconds);
            break;
        default:
            state.readyFrame = Time::frameCount + 1;
            break;
    }
}

// Only registers the child. The parent is still suspending at this point, so Resume starts the
// child after control has come back from the parent.
void Runtime::SuspendForChild(Detail::RoutineState& state, std::coroutine_handle<> child) {
    auto typed = std::coroutine_handle<Routine::promise_type>::from_address(child.address());
    auto childState = std::make_shared<Detail::RoutineState>();
    childState->handle = child;
    // Sharing the host lets StopAllRoutines find the child as well.
    childState->host = state.host;
    childState->parent = &state;
    typed.promise().state = childState.get();
    state.wait = Detail::RoutineWait::Child;
    state.child = childState;
    state.childStarted = false;
    routines_.push_back(std::move(childState));
}

void Runtime::Resume(Detail::RoutineState& state) {
    if (state.stopped || state.finished || !state.handle || state.running) return;
    // Cleared so that, after the resume, wait tells what the routine has suspended on this time.
    state.wait = Detail::RoutineWait::None;
    state.condition = nullptr;
    // Blocks re-entry and tells StopState to leave the frame alone while it executes.
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.handle.done()) {
        state.finished = true;
        routinesDirty_ = true;
        DestroyFrame(state);
    } else if (state.stopped) {
        if (state.child) {  // stopped, then went on to await a nested routine
            state.child->parent = nullptr;
            StopState(*state.child);
            state.child.reset();
        }
        DestroyFrame(state);
    } else if (state.wait == Detail::RoutineWait::Child && !state.childStarted) {
        state.childStarted = true;
        // A child that finishes during this call makes its parent drop state.child, so a second
        // reference keeps it alive until the call returns.
        std::shared_ptr<Detail::RoutineState> child = state.child;
        Resume(*child);
        return;  // a child that ended at once has already resumed this routine
    }
    if (state.finished || state.stopped) {
        Detail::RoutineState* parent = state.parent;
        state.parent = nullptr;
        // The parent goes on at once, in the same frame, but only if it is still waiting for this
        // very child.
        if (parent && !parent->stopped && parent->wait == Detail::RoutineWait::Child && parent->child.get() == &state) {
            parent->child.reset();
            Resume(*parent);
        }
    }
}

void Runtime::ResumeRoutines(bool endOfFrame) {
    using Detail::RoutineWait;
    const int frame = Time::frameCount;
    // Routines started during the pass lie past n. They have already run up to their first wait
    // and need no second turn.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Detail::RoutineState> holder = routines_[i];
        Detail::RoutineState& s = *holder;
        if (s.stopped || s.finished || s.running || !s.handle) continue;
        bool ready = false;
        if (endOfFrame) {
            ready =
                (s.wait == RoutineWait::EndOfFrame || s.wait == RoutineWait::EndOfAnyFrame) && frame >= s.readyFrame;
        } else if (frame >= s.readyFrame) {
            switch (s.wait) {
                case RoutineWait::NextFrame:
                    ready = true;
                    break;
                case RoutineWait::ScaledTime:
                    ready = Time::time + kTimeEpsilon >= s.wakeTime;
                    break;
                case RoutineWait::RealTime:
                    ready = Time::unscaledTime + kTimeEpsilon >= s.wakeTime;
                    break;
                case RoutineWait::Condition: {
                    // Lowered only if the test returns. A condition that throws stops its routine,
                    // as it would otherwise be asked again every frame.
                    bool failed = true;
                    try {
                        ready = s.condition && s.condition();
                        failed = false;
                    } catch (const std::exception& e) {
                        Debug::LogException(std::string("[Routine] wait condition threw: ") + e.what());
                    } catch (...) {
                        Debug::LogException("[Routine] wait condition threw an unknown exception");
                    }
                    if (failed) {
                        StopState(s);
                        continue;
                    }
                    break;
                }
                // A routine waiting for a child is never resumed from here; the child does that
                // when it ends.
                default:
                    break;
            }
        }
        if (ready) Resume(s);
    }
}

void Runtime::CompactRoutines() {
    if (!routinesDirty_) return;
    // A running one stays: a routine that steps a frame itself brings control here while its state
    // is still in use.
    std::erase_if(routines_, [](const auto& s) { return (s->finished || s->stopped) && !s->running; });
    routinesDirty_ = false;
}

// ---- scenes ----

void Runtime::CompleteSceneOperations() {
    auto& data = *scenes_;
    while (!data.pending.empty()) {
        SceneData::Pending& front = data.pending.front();
        // An operation requested in frame 5 completes in frame 6 at the earliest. The queue is in
        // order, so the first one that isn't due ends the loop.
        if (front.requestFrame >= Time::frameCount) break;  // completes in a later frame
        if (!front.unload) {
            if (!front.operation->allowSceneActivation) {
                front.operation->progress_ = 0.9f;
                break;  // held back; later operations wait behind it
            }
        }
        // Moved out and popped before any callback runs, since a builder or listener may queue
        // further operations.
        SceneData::Pending op = std::move(front);
        data.pending.pop_front();
        const unsigned long activeBefore = data.activeAssignments;
        if (op.unload) {
            auto it = std::find_if(data.loaded.begin(), data.loaded.end(),
                                   [&](const auto& s) { return s->name() == op.sceneName; });
            // If no loaded scene has that name nothing is unloaded, but the operation still
            // completes, so a waiter isn't left hanging.
            if (it != data.loaded.end()) UnloadSceneNow(**it);
            RaiseActiveChangedSince(activeBefore);
            op.operation->Complete();
            continue;
        }
        if (op.mode == LoadSceneMode::Single) {
            while (!data.loaded.empty()) UnloadSceneNow(*data.loaded.front());
        }
        auto scene = std::make_unique<Scene>(op.bundleName, op.sceneName);
        Scene* raw = scene.get();
        raw->loaded_ = true;
        data.loaded.push_back(std::move(scene));
        // Done before the builder runs. An additive load takes over as active scene only if there
        // is none.
        if (op.mode == LoadSceneMode::Single || !data.active) data.SetActive(raw);
        BeginBuild();
        data.building.push_back(raw);
        Guarded("a scene builder", [&] { op.builder(*raw); });
        // Popped before EndBuild, so objects that an Awake creates go to the active scene, not
        // automatically to the one just built.
        data.building.pop_back();
        EndBuild();
        Debug::Log("[SceneManager] Loaded scene " + SceneLabel(*raw) +
                   (op.mode == LoadSceneMode::Additive ? " (additive)" : ""));
        const LoadSceneMode mode = op.mode;
        data.sceneLoaded.ForEach(
            [&](const auto& listener) { Guarded("a scene-loaded listener", [&] { listener(*raw, mode); }); });
        RaiseActiveChangedSince(activeBefore);
        op.operation->Complete();
    }
}

// An operation that moved the active scene always leaves another one (or none): it moves only
// off a scene it unloads.
void Runtime::RaiseActiveChangedSince(unsigned long assignmentsBefore) {
    auto& data = *scenes_;
    // Compares a count of assignments, not pointers, as a new Scene could get the address of the
    // one just freed. A Single load may move the active scene several times, yet listeners hear
    // once, with the final one.
    if (data.activeAssignments == assignmentsBefore) return;
    Scene* now = data.active;
    data.activeSceneChanged.ForEach(
        [&](const auto& listener) { Guarded("an active-scene listener", [&] { listener(now); }); });
}

void Runtime::KeepAcrossLoads(GameObject& object) {
    // The whole tree moves: given a child, it is the topmost parent that changes scene. No
    // callbacks run, as only ownership passes from one root list to the other.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    Scene* from = root->scene_;
    Scene* kept = scenes_->kept.get();
    if (!from || from == kept) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [root](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    std::unique_ptr<GameObject> moved = std::move(*it);
    from->roots_.erase(it);
    root->scene_ = kept;
    kept->roots_.push_back(std::move(moved));
}

void Runtime::UnloadSceneNow(Scene& scene) {
    auto& data = *scenes_;
    // Objects go first, while the scene is still loaded and listed, so that their callbacks can
    // still reach it.
    DestroyRoots(scene);
    scene.loaded_ = false;
    if (!scene.name().empty() || !scene.bundleName().empty())
        Debug::Log("[SceneManager] Unloaded scene " + SceneLabel(scene));
    // Cleared before the scene leaves the list; the first remaining scene takes over below, or
    // none if the list is empty.
    if (data.active == &scene) data.SetActive(nullptr);
    auto it = std::find_if(data.loaded.begin(), data.loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == data.loaded.end()) return;
    // Held until the end of the function so that listeners receive a scene that still exists,
    // though no longer listed.
    std::unique_ptr<Scene> doomed = std::move(*it);
    data.loaded.erase(it);
    if (!data.active && !data.loaded.empty()) data.SetActive(data.loaded.front().get());
    data.sceneUnloaded.ForEach(
        [&](const auto& listener) { Guarded("a scene-unloaded listener", [&] { listener(*doomed); }); });
}

}  // namespace Engine
