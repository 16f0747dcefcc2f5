#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;
enum class LoadSceneMode;

// Ends Run's wait between two frames early, from any thread: what the next frame waits for (a
// scene load asked for, a file read on a worker) is ready, so that frame need not sit out the
// rest of the frame budget. Shared, so that a worker may keep it past the end of the loop.
class FrameWaker {
public:
    void Wake();
    // Waits until woken or the deadline, whichever comes first, and clears the wake; with
    // `orInput`, the wait set by SetWait ends at an input as well.
    void WaitUntil(std::chrono::steady_clock::time_point deadline, bool orInput = false);
    // Waits as `wait` does instead (e.g. for window input as well), which returns at the deadline
    // or when input arrives; `wake` (any thread) ends such a wait early. Null restores the plain wait.
    using Wait = std::function<void(std::chrono::steady_clock::time_point deadline)>;
    void SetWait(Wait wait, std::function<void()> wake);

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool awake_ = false;
    Wait wait_;
    std::function<void()> wake_;
};

// The frame loop. One exists at a time (Runtime::Current()); game objects, routines, scenes and
// the Time facts belong to it. Tests drive a manual clock with Step/RunUntil; app/main calls Run.
//
// Order inside one frame:
//  1. the clock advances (Time::* updated, frameCount counts up)
//  2. input hooks (SDL events are pumped here)
//  3. poll hooks (network clients deliver their completions here)
//  4. scene loads and unloads asked for in earlier frames complete, one after another
//  5. Start for behaviours that became enabled since the last frame
//  6. Update
//  7. routines waiting for the next frame, a time, a condition or an operation resume
//  8. LateUpdate
//  9. render hooks
// 10. routines waiting for the end of the frame resume
// 11. deferred destruction (OnDisable, OnDestroy, handles turn empty, routines of the dead end)
// 12. player preferences changed since they were last written are written, at most once a
//     second of real time, so that a crash or a kill loses at most about a second of changes
// 13. when a quit was asked for: OnApplicationQuit to every enabled behaviour, player
//     preferences saved, and Run returns
// A frame with nothing to do allocates nothing.
class Runtime {
public:
    using Hook = std::function<void()>;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The frame loop in use, or null.
    static Runtime* Current();

    // One frame of `deltaSeconds` on the manual clock (negative counts as 0).
    void Step(double deltaSeconds);
    // Steps frames of `deltaSeconds` until the condition holds (tested before each frame) or
    // `maxFrames` frames ran, or a quit was asked for; returns whether the condition held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames, double deltaSeconds = 1.0 / 60.0);
    // The real loop on the system clock at the target frame rate, until Application::Quit; a
    // frame woken through Waker starts without waiting for the rest of the budget.
    void Run();
    const std::shared_ptr<FrameWaker>& Waker() const { return waker_; }

    // What the real loop (Run) waits for between frames. A frame that drew, took input or left a
    // routine waiting for the next frame is followed by the next one at the frame rate; otherwise
    // the loop sleeps until the earliest frame asked for here, an input, a wake, or the idle tick.
    // Continuous animations ask each frame they run; one that changes only now and then (a drift
    // by whole texels, a clock's seconds) asks for the time of its next change.
    void RequestFrame() { frameRequested_ = true; }
    void RequestFrameAt(double realtimeSinceStartup);
    // What the frames so far asked for since the last frame began (cleared as a frame begins).
    bool FrameRequested() const { return frameRequested_; }
    double FrameWantedAt() const { return frameWantedAt_; }
    // After a frame, what Run makes of it: whether the next frame is due at the frame rate (asked
    // for, or a routine, a start or a scene waits for it), and otherwise the real-clock time
    // (Time::realtimeSinceStartup) the next one is wanted by (very large when none is).
    bool NextFrameWanted() const;
    double NextWantedTime() const;
    // Run's longest sleep while nothing asks for a frame (seconds): what polls in Update still
    // runs this often.
    static constexpr double kIdleTick = 1.0;

    int targetFrameRate() const { return targetFrameRate_; }
    // Frames per second for Run; 0 or less: as fast as possible.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Hooks run in the order they were added; the token removes one (also from inside a hook).
    int AddInputHook(Hook hook);
    int AddPollHook(Hook hook);
    int AddRenderHook(Hook hook);
    void RemoveHook(int token);

    // Application events, delivered at once to every enabled, active behaviour.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Ends the loop at the end of the current frame (or of the next one when outside a frame).
    void RequestQuit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    bool HasQuit() const { return quitDelivered_; }

    // Counts for tests and diagnostics.
    int LiveBehaviourCount() const;
    int RoutineCount() const;

    // ---- used by the rest of engine/core ----
    void OnComponentAdded(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnEnabledChanged(Behaviour& behaviour);
    void RequestDestroy(Object& object);
    void OnBehaviourDeleted(Behaviour& behaviour);
    RoutineHandle StartRoutine(Behaviour& host, Routine routine);
    void StopRoutine(Behaviour& host, const RoutineHandle& handle);
    void StopAllRoutines(Behaviour& host);
    void SuspendFor(Detail::RoutineState& state, Detail::RoutineWait wait, double seconds,
                    std::function<bool()> condition);
    void SuspendForChild(Detail::RoutineState& state, std::coroutine_handle<> child);
    // Defers Awake/OnEnable of what is built until the outermost build ends.
    void BeginBuild();
    void EndBuild();
    Scene* BuildTargetScene() const;
    void KeepAcrossLoads(GameObject& object);
    struct SceneData;
    SceneData& Scenes() { return *scenes_; }

private:
    struct HookEntry {
        int token;
        int phase;
        Hook hook;
        bool removed = false;
    };
    struct PendingAwake {
        std::shared_ptr<ObjectLife> life;
        Component* component;
    };

    void RunFrame(double realDelta);
    void RunHooks(int phase);
    void RunStarts();
    void RunUpdates(bool late);
    void ResumeRoutines(bool endOfFrame);
    void Resume(Detail::RoutineState& state);
    void DestroyFrame(Detail::RoutineState& state);
    void StopState(Detail::RoutineState& state);
    void CompactRoutines();
    void DestroyPending();
    void DestroyNow(Object& object);
    void DeliverQuit();
    void SavePreferencesIfDue();
    void AwakeComponent(Component& component);
    void Activate(Behaviour& behaviour);
    void Deactivate(Behaviour& behaviour);
    void DeactivateTree(GameObject& object);
    void ActivateTree(GameObject& object);
    void CompleteSceneOperations();
    void UnloadSceneNow(Scene& scene);
    void RaiseActiveChangedSince(unsigned long assignmentsBefore);
    void DestroyAllObjects();
    void DestroyRoots(Scene& scene);
    void CompactLive();
    void StopRoutinesInTree(GameObject& object);
    void DestroyCallbacksInTree(GameObject& object);

    int targetFrameRate_ = 60;
    bool frameRequested_ = false;
    double frameWantedAt_ = 1e300;  // Time::realtimeSinceStartup
    bool inFrame_ = false;
    int phase_ = 0;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    double lastPreferencesSave_ = -1e9;  // Time::realtimeSinceStartup of the last timed save
    int nextHookToken_ = 1;
    std::vector<std::shared_ptr<HookEntry>> hooks_;
    bool hooksRemoved_ = false;

    std::vector<Behaviour*> live_;  // enabled and active behaviours; null slots are gaps
    // Per slot of live_, the behaviour's empty updates as last seen: read without touching it.
    std::vector<std::uint8_t> liveEmpty_;
    int liveGaps_ = 0;
    std::vector<Behaviour*> toStart_;
    std::vector<Behaviour*> starting_;
    std::vector<PendingAwake> pendingAwake_;
    int buildDepth_ = 0;
    int iterating_ = 0;

    std::vector<std::shared_ptr<Detail::RoutineState>> routines_;
    bool routinesDirty_ = false;

    std::vector<std::shared_ptr<ObjectLife>> destroyQueue_;
    std::vector<std::shared_ptr<ObjectLife>> destroying_;
    std::unique_ptr<SceneData> scenes_;
    std::shared_ptr<FrameWaker> waker_ = std::make_shared<FrameWaker>();
};

}  // namespace Engine
