#pragma once

namespace Engine {

// The frame clock's facts, written by the frame loop at the start of each frame.
// time and deltaTime follow timeScale; the unscaled ones and realtimeSinceStartup do not.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline int frameCount = 0;      // the current frame's number, 1 for the first frame
    static inline float timeScale = 1.0f;  // set by game code; negative values count as 0
};

}  // namespace Engine
