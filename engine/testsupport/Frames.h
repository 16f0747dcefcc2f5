#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Runtime.h"

namespace Engine::Testing {

inline constexpr double kFrame = 1.0 / 60.0;
// Frames enough for about ten seconds of waiting on another thread (TLS under the sanitizers on a
// busy machine can be slow).
inline constexpr int kAnswerFrames = 10000;

// `count` frames of `dt` seconds each on the manual clock.
inline void StepFrames(Engine::Runtime& runtime, int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) runtime.Step(dt);
}

// Runtime::RunUntil for work done off the main thread (worker threads, the loopback server):
// before each frame the condition is tested and, while it does not hold, the test waits `pause`
// of real time so that the other side can answer. Returns whether the condition held within
// `maxFrames` frames.
inline bool RunUntilAnswered(Engine::Runtime& runtime, const std::function<bool()>& condition,
                             int maxFrames = kAnswerFrames, double dt = kFrame,
                             std::chrono::microseconds pause = std::chrono::milliseconds(1)) {
    return runtime.RunUntil(
        [&] {
            if (condition()) return true;
            std::this_thread::sleep_for(pause);
            return false;
        },
        maxFrames, dt);
}

}  // namespace Engine::Testing
