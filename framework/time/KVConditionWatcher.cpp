/*
 * Waits in a host routine until a condition holds, then runs an action once. Create refuses to
 * start without both callbacks, and the control methods log an error and change nothing when the
 * running state does not fit. Pausing only sets a flag, which the routine reads as it waits.
 */
#include "framework/time/KVConditionWatcher.h"

#include "engine/core/Time.h"
#include "framework/log/LogManagement.h"

namespace KVKit {
namespace {

void Error(const char* message) { LogManagement::LogError("", message); }

}  // namespace

std::shared_ptr<KVConditionWatcher> KVConditionWatcher::Create(Engine::Behaviour* host,
                                                               ConditionCheckCallback condition, Action callback) {
    // The callback is copied, not moved, because it is still tested for null below.
    std::shared_ptr<KVConditionWatcher> watcher(new KVConditionWatcher(host, callback));
    if (!condition) {
        Error("[KVConditionWatcher] Cant wait a null condition...");
    } else if (!callback) {
        Error("[KVConditionWatcher] Cant wait to call a null callback...");
    } else {
        watcher->conditionCheck = std::move(condition);
        watcher->Start();
    }
    return watcher;
}

void KVConditionWatcher::Start() {
    if (IsRunning()) {
        Error("[KVConditionWatcher] Cant start an already running condition watcher...");
        return;
    }
    StartOnHost();
}

void KVConditionWatcher::Stop() {
    if (!IsRunning()) {
        Error("[KVConditionWatcher] Cant stop a null coroutine!");
        return;
    }
    StopOnHost();
}

void KVConditionWatcher::Pause() {
    if (!IsRunning()) {
        Error("[KVConditionWatcher] Cant pause a null coroutine!");
        return;
    }
    paused_ = true;
}

void KVConditionWatcher::Resume() {
    if (!IsRunning()) {
        Error("[KVConditionWatcher] Cant resume a null coroutine!");
        return;
    }
    paused_ = false;
}

Engine::Routine KVConditionWatcher::WaitAndDo() {
    // Keeps the watcher alive for as long as the routine runs, even when the caller drops its
    // pointer.
    auto self = shared_from_this();
    // Never tested in the frame of Start: started inside a frame, the first test waits for the
    // end of the next one.
    const int startFrame = Engine::Time::frameCount;
    co_await Engine::EndOfFrame();
    if (Engine::Time::frameCount == startFrame) co_await Engine::EndOfFrame();
    // The waits inside do not end the loop by themselves: condition and pause are tested again
    // together, so a pause set while waiting for the condition still holds the action back. The
    // condition may therefore be called again after it has already returned true.
    while ((conditionCheck && !conditionCheck()) || paused_) {
        co_await Engine::WaitWhile([this] { return paused_; });
        co_await Engine::WaitUntil(conditionCheck);
    }
    if (actionToRun)
        actionToRun();
    else
        Error("[KVConditionWatcher] Cant call a null callback action!");
    routine_ = {};
}

}  // namespace KVKit
