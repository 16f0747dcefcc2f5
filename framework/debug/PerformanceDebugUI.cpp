/*
 * Smooths the frame time on each update and keeps two strings, frame rate and memory, for an
 * overlay panel to print. Start fills both; Update then rewrites the frame-rate text every time
 * but the memory text only once per refresh period. Draw just prints the stored strings, and is
 * registered with the overlay between OnEnable and OnDisable.
 */
#include "framework/debug/PerformanceDebugUI.h"

#include <imgui.h>
#include <malloc.h>

#include "engine/core/Time.h"
#include "framework/debug/DebugOverlay.h"
#include "framework/util/TextFormat.h"

namespace KVKit {
namespace {

double BytesInUse() {
    if (PerformanceDebugUI::AllocatedBytes) return PerformanceDebugUI::AllocatedBytes();
    const struct mallinfo2 info = mallinfo2();
    // The allocator counts memory-mapped blocks apart from the in-use heap bytes, so the total
    // needs both fields.
    return static_cast<double>(info.uordblks + info.hblkhd);
}

}  // namespace

void PerformanceDebugUI::Start() {
    WriteFps();
    WriteMemory();
}

void PerformanceDebugUI::Update() {
    const double frame = Engine::Time::unscaledDeltaTime;
    smoothDeltaTime += (frame - smoothDeltaTime) * SmoothFactor;
    msec = smoothDeltaTime * SEC_TO_MSEC;
    fps = smoothDeltaTime > 0 ? 1.0 / smoothDeltaTime : 0.0;
    WriteFps();
    accumulatedTime += frame;
    if (accumulatedTime > RefreshRateInSeconds) {
        WriteMemory();
        // Restarting from zero drops any overshoot instead of carrying it into the next period.
        accumulatedTime = 0;
    }
}

void PerformanceDebugUI::WriteFps() { FpsText = TextFormat::Format(FPS_FORMAT, fps, msec); }
void PerformanceDebugUI::WriteMemory() { MemoryText = TextFormat::Format(MEMORY_FORMAT, BytesInUse() * MEMORY_TO_MB); }

void PerformanceDebugUI::OnEnable() {
    panelToken_ = DebugOverlay::AddPanel([this] { Draw(); });
}
// The registered lambda holds this, so it must not outlive the component's enabled time.
void PerformanceDebugUI::OnDisable() { DebugOverlay::RemovePanel(panelToken_); }

void PerformanceDebugUI::Draw() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, 0), ImGuiCond_Always, ImVec2(0.5f, 0));
    ImGui::SetNextWindowBgAlpha(0.5f);
    ImGui::Begin("##Performance", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::TextUnformatted(FpsText.c_str());
    ImGui::TextUnformatted(MemoryText.c_str());
    ImGui::End();
}

}  // namespace KVKit
