/*
 * Hosts the QA tools as tabs of one ImGui window and keeps track of the one shown. Install builds
 * the tools and the host, whose constructor registers Draw as an overlay panel; the destructor
 * takes that panel out again. A tab press or a call of ShowTool moves shown_, and the old tool
 * gets OnHidden before the new one gets OnShown. While Draw runs, drawing points at the host, so
 * that the static Track can file the rectangle of the last ImGui item there.
 */
#include "app/devtools/QAPanelsTool.h"

#include <imgui.h>

#include "app/devtools/DlcDownloaderQATools.h"
#include "app/devtools/ForceCompleteQATools.h"
#include "app/devtools/ForceVipQATool.h"
#include "app/devtools/LocalNotificationsQATools.h"
#include "app/devtools/MapProgressionQATools.h"
#include "app/devtools/NonogramStatisticsQATools.h"
#include "app/devtools/SmallQATools.h"
#include "app/devtools/SoftCurrencyQATools.h"
#include "app/devtools/TimescaleQATool.h"
#include "engine/core/Debug.h"
#include "framework/app/BuildConfig.h"
#include "framework/debug/DebugOverlay.h"

namespace Quintara::QATools {
namespace {

std::unique_ptr<QAPanelsTool>& Host() {
    static std::unique_ptr<QAPanelsTool> host;
    return host;
}

QAPanelsTool* drawing = nullptr;  // the host whose frame is being drawn, for Track

}  // namespace

bool QAPanelsTool::Install() {
    // Starts as true, so that a configuration that cannot be read counts as a release build and
    // installs nothing.
    bool release = true;
    try {
        release = KVKit::BuildConfig::Get().isRelease;
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[QAPanelsTool] No build configuration: ") + e.what());
    }
    if (release) return false;
    if (Host()) return true;
    std::vector<std::unique_ptr<IQATool>> tools;
    tools.push_back(std::make_unique<SoftCurrencyQATools>());
    tools.push_back(std::make_unique<DlcDownloaderQATools>());
    tools.push_back(std::make_unique<LocalNotificationsQATools>());
    tools.push_back(std::make_unique<ForceVipQATool>());
    tools.push_back(std::make_unique<MapProgressionQATools>());
    tools.push_back(std::make_unique<ForceCompleteQATools>());
    tools.push_back(std::make_unique<PowerupsQATool>());
    tools.push_back(std::make_unique<NonogramStatisticsQATools>());
    tools.push_back(std::make_unique<TimescaleQATool>());
    tools.push_back(std::make_unique<MaxAdsQATools>());
    tools.push_back(std::make_unique<DailyProgressionQATools>());
    // The constructor calls the first tool's OnShown before this assignment, so Instance() still
    // returns null during that call.
    Host() = std::make_unique<QAPanelsTool>(std::move(tools));
    return true;
}

void QAPanelsTool::Uninstall() { Host().reset(); }
bool QAPanelsTool::IsInstalled() { return Host() != nullptr; }
QAPanelsTool* QAPanelsTool::Instance() { return Host().get(); }

QAPanelsTool::QAPanelsTool(std::vector<std::unique_ptr<IQATool>> toolTemplates) : tools_(std::move(toolTemplates)) {
    if (!tools_.empty()) tools_.front()->OnShown();
    panelToken_ = KVKit::DebugOverlay::AddPanel([this] { Draw(); });
}

QAPanelsTool::~QAPanelsTool() {
    // The panel's lambda holds a raw this, so it goes before the members it would draw.
    KVKit::DebugOverlay::RemovePanel(panelToken_);
    // shown_ stays 0 even with an empty list, which the range check catches.
    if (shown_ >= 0 && shown_ < static_cast<int>(tools_.size())) tools_[shown_]->OnHidden();
}

void QAPanelsTool::ShowTool(int index) {
    if (index < 0 || index >= static_cast<int>(tools_.size()) || index == shown_) return;
    tools_[shown_]->OnHidden();
    shown_ = index;
    requested_ = index;
    tools_[shown_]->OnShown();
}

void QAPanelsTool::Track(const std::string& control) {
    if (!drawing) return;
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    drawing->controls_[control] = {min.x, min.y, max.x, max.y};
}

std::optional<std::array<float, 4>> QAPanelsTool::ControlRect(const std::string& control) const {
    const auto found = controls_.find(control);
    if (found == controls_.end()) return std::nullopt;
    return found->second;
}

void QAPanelsTool::Draw() {
    if (hidden_ || tools_.empty()) return;
    drawing = this;
    controls_.clear();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(8.0f, io.DisplaySize.y * 0.5f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - 16.0f, io.DisplaySize.y * 0.4f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(WINDOW_TITLE, nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse)) {
        // The press only sets hidden_: this frame is still drawn to its end, and the next Draw
        // returns at once.
        if (ImGui::Button("Hide")) HideQAToolsContainer();
        Track("Hide");
        if (ImGui::BeginTabBar("QAToolsTabs", ImGuiTabBarFlags_FittingPolicyScroll)) {
            for (int i = 0; i < static_cast<int>(tools_.size()); ++i) {
                const ImGuiTabItemFlags flags = requested_ == i ? ImGuiTabItemFlags_SetSelected : 0;
                // ImGui displays the part before ## and takes the id from the whole label; the
                // first tool of Install's list gives "Coins##tab0".
                const std::string label = tools_[i]->Name() + "##tab" + std::to_string(i);
                const bool open = ImGui::BeginTabItem(label.c_str(), nullptr, flags);
                Track("Tab/" + tools_[i]->Name());
                if (open) {
                    // While a request is pending ImGui may still report the old tab as open, which
                    // must not undo ShowTool. With none pending, an open tab other than shown_ is
                    // the user's choice.
                    if (requested_ < 0 && i != shown_) ShowTool(i);
                    tools_[i]->Draw();
                    ImGui::EndTabItem();
                }
            }
            // Cleared only after the tabs were submitted, so a request waits while the window's
            // contents are skipped.
            requested_ = -1;
            ImGui::EndTabBar();
        }
    }
    // ImGui wants End after every Begin, even one that returned false; EndTabBar and EndTabItem
    // follow only a true result.
    ImGui::End();
    drawing = nullptr;
}

}  // namespace Quintara::QATools
