#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace KVKit {

// A frame-rate and memory label: the frame time smoothed frame by frame, the memory in use every
// RefreshRateInSeconds.
class PerformanceDebugUI : public Engine::Behaviour {
public:
    static constexpr const char* FPS_FORMAT = "{0:0.} fps ({1:0.0} ms)";
    static constexpr const char* MEMORY_FORMAT = "{0:0.0} Mb";
    static constexpr double MEMORY_TO_MB = 1e-6;  // decimal megabytes
    static constexpr double SEC_TO_MSEC = 1000;

    // Bytes the process has allocated; by default the allocator's count of bytes in use.
    static inline std::function<double()> AllocatedBytes;

    std::string FpsText;
    std::string MemoryText;
    float RefreshRateInSeconds = 2;
    float SmoothFactor = 0.1f;

    double smoothDeltaTime = 0;
    double msec = 0;
    double fps = 0;
    double accumulatedTime = 0;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteFps();
    void WriteMemory();
    void Draw();
    int panelToken_ = 0;
};

}  // namespace KVKit
