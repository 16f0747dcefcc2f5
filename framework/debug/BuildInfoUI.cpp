/*
 * Draws a one-line label at the bottom centre of the screen through a debug overlay panel. Awake
 * and SetVerboseMode store the label in text, and Draw only repeats that stored string each frame,
 * so a later change of the remote value shows up after the next SetVerboseMode call.
 */
#include "framework/debug/BuildInfoUI.h"

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "framework/app/BuildConfig.h"
#include "framework/debug/DebugOverlay.h"
#include "framework/remoteconfig/KVRemoteConfig.h"
#include "framework/util/TextFormat.h"

namespace KVKit {

void BuildInfoUI::Awake() {
    SetVerboseMode(VerboseMode);
    // A timeout of zero or less starts no timer, so verbose mode then lasts until another caller
    // ends it.
    if (VerboseMode && VerboseTimeout > 0) StartRoutine(VerboseTimer());
    if (Engine::GameObject* parent = gameObject()->parent()) Engine::DontDestroyOnLoad(parent);
}

Engine::Routine BuildInfoUI::VerboseTimer() {
    co_await Engine::WaitForSecondsRealtime(VerboseTimeout);
    TimeOutVerbose();
}

void BuildInfoUI::SetVerboseMode(bool flag) {
    VerboseMode = flag;
    text = GetVersionText();
}

std::string BuildInfoUI::GetVersionText() {
    IRemoteConfig* remoteConfig = RemoteConfigSource ? RemoteConfigSource() : KVRemoteConfig::Instance();
    // Draw opens no window for an empty text, so the label stays hidden until SetVerboseMode runs
    // again with a module present.
    if (!remoteConfig) return {};
    return TextFormat::Format(BUILD_INFO_FORMAT, BuildConfig::Get().BuildString(), remoteConfig->GetValue(REMOTE_KEY));
}

void BuildInfoUI::OnEnable() {
    panelToken_ = DebugOverlay::AddPanel([this] { Draw(); });
}
void BuildInfoUI::OnDisable() { DebugOverlay::RemovePanel(panelToken_); }

void BuildInfoUI::Draw() {
    if (text.empty()) return;
    const ImGuiIO& io = ImGui::GetIO();
    // The pivot (0.5, 1) pins the window's bottom centre: on a 1280x720 display that point is
    // (640, 720), whatever the label's width.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y), ImGuiCond_Always, ImVec2(0.5f, 1));
    ImGui::SetNextWindowBgAlpha(0.5f);
    ImGui::Begin("##BuildInfo", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::TextUnformatted(text.c_str());
    ImGui::End();
}

}  // namespace KVKit
