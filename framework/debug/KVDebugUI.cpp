/*
 * Draws the debug button and the panel behind it, and turns clicks into changes of the logging
 * configuration. The overlay calls Draw every frame; Draw shows the state kept in members and
 * calls the OnPress, OnRelease and OnChange handlers when a widget reports a change. New log
 * messages only mark the live instance through RefreshLogs, and the next Update copies the history
 * into the rows, so many messages in one frame cost one refresh. Awake has to come first, since it
 * sizes the rows and sets the instance that the static methods use.
 */
#include "framework/debug/KVDebugUI.h"

#include <imgui.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Time.h"
#include "framework/app/BuildConfig.h"
#include "framework/debug/DebugOverlay.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogManagement.h"
#include "framework/time/DateTime.h"

namespace KVKit {
namespace {

// LocalTimeOfDay, when set, replaces the system clock and must also give seconds since midnight.
double NowTimeOfDay() {
    if (KVDebugUI::LocalTimeOfDay) return KVDebugUI::LocalTimeOfDay();
    const DateTime now = DateTime::Now();
    return now.Hour * 3600.0 + now.Minute * 60.0 + now.Second + now.Ticks / 1e7;
}

ImVec4 ToImGui(Engine::Color c) { return ImVec4(c.r, c.g, c.b, c.a); }

// A display line is "<color=#rrggbb>text</color>\n"; ImGui gets the text and its colour.
std::pair<ImVec4, std::string> SplitColorTag(const std::string& line) {
    ImVec4 color(1, 1, 1, 1);
    std::string body = line;
    const std::string open = "<color=#";
    if (body.rfind(open, 0) == 0) {
        const auto close = body.find('>');
        if (close != std::string::npos) {
            const std::string hex = body.substr(open.size(), close - open.size());
            // Anything but six hex digits leaves the colour white, though the tag is still cut
            // from the text below.
            if (hex.size() == 6 && hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
                // For "ff8000" the shifts give 255, 128 and 0, so the colour is (1, 0.502, 0).
                const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
                color =
                    ImVec4(((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f, 1);
            }
            body.erase(0, close + 1);
        }
    }
    while (!body.empty() && body.back() == '\n') body.pop_back();
    // The closing tag is matched only at the very end, so the newlines have to go first.
    // "<color=#ff0000>Hi</color>\n" comes out as "Hi" in red.
    const std::string end = "</color>";
    if (body.size() >= end.size() && body.compare(body.size() - end.size(), end.size(), end) == 0)
        body.erase(body.size() - end.size());
    return {color, body};
}

// Press and release of the last item, as separate events.
bool Pressed() { return ImGui::IsItemActivated(); }
// Like Pressed, this tests the item submitted last, so call it before drawing another widget.
bool Released() { return ImGui::IsItemDeactivated(); }

}  // namespace

// ChangeLogLevel paints the levels below the chosen one grey, and the chosen one and those above
// it yellow.
const KVDebugUI::ButtonColors KVDebugUI::GreyButton{
    Engine::ColorFromBytes(160, 160, 160), Engine::ColorFromBytes(160, 160, 160), Engine::ColorFromBytes(100, 100, 100),
    Engine::ColorFromBytes(160, 160, 160)};
const KVDebugUI::ButtonColors KVDebugUI::YellowButton{
    Engine::ColorFromBytes(255, 228, 85), Engine::ColorFromBytes(255, 228, 85), Engine::ColorFromBytes(205, 158, 45),
    Engine::ColorFromBytes(255, 228, 85)};

// Anchors are fractions of the screen with y growing upwards; a position without its own case
// falls to the top left, (0, 1).
Engine::Vector2 KVDebugUI::AnchorFor(DebugUiPosition position) {
    switch (position) {
        case DebugUiPosition::TopRight:
            return {1, 1};
        case DebugUiPosition::BottomLeft:
            return {0, 0};
        case DebugUiPosition::BottomRight:
            return {1, 0};
        default:
            return {0, 1};
    }
}

void KVDebugUI::Awake() {
    // The panel's asset may switch remote shipping on, but never in a release build.
    const bool wasShipping = LogConfig::ShouldSendToDatadog;
    config = DebugLogConfig::Get();
    // Only a switch made by the load above is undone; shipping that was already on stays on.
    if (!wasShipping && LogConfig::ShouldSendToDatadog && BuildConfig::Get().IsRelease())
        LogConfig::ShouldSendToDatadog = false;
    debugButtonAnchor = AnchorFor(config.AnchorPosition);
    // Thrown before instance is set, so a panel without a canvas never becomes the one that the
    // static methods reach.
    if (!DebugCanvas) throw ArgumentNullException("DebugCanvas");
    instance = this;
    // RefreshRows indexes up to LOG_COUNT - 1 without a check, so the vector must keep this size;
    // later code blanks the rows and never shrinks it.
    debugLogsText.assign(LOG_COUNT, std::string());
    srcTypes.clear();
    srcTypesToggles.clear();
    for (int value = 0; value <= 6; ++value) {
        srcTypes.push_back(static_cast<SourceTypes>(value));
        srcTypesToggles.emplace_back(static_cast<SourceTypes>(value), true);
    }
    // Added to srcTypes alone: the "All" checkbox has its own flag, togSrcTypeAll, and needs no
    // toggle entry.
    srcTypes.push_back(SourceTypes::All);
}

void KVDebugUI::Start() {
    isInstanceNull = !instance;
    dirty = false;
    // Sets dirty again if the canvas is active, so the first Update fills the rows.
    RefreshLogs();
    SetBuildInfo();
    AdsConfigText = adsConfig;
    AdsConfigParsedText = adsConfigParsed;
    CrashButtonFill = 0;
}

void KVDebugUI::Update() {
    if (dirty) {
        // Cleared before the refresh, so a mark made while the rows are being read survives for
        // the next frame.
        dirty = false;
        RefreshRows();
    }
    // A press time of 0 means that the button is not held. The fill may pass 1 during a long hold,
    // and Draw clamps it.
    if (crashButtonPressTime > 0)
        CrashButtonFill = static_cast<float>((Engine::Time::time - crashButtonPressTime) / CRASH_PRESS_TIME);
}

void KVDebugUI::OnEnable() {
    panelToken_ = DebugOverlay::AddPanel([this] { Draw(); });
}

void KVDebugUI::OnDisable() {
    // The panel's callback captures this, so it must leave the overlay before the object goes
    // away.
    DebugOverlay::RemovePanel(panelToken_);
    panelToken_ = 0;
}

void KVDebugUI::OnDestroy() {
    // Another panel may have taken over in its own Awake; its registration must stay.
    if (instance.Get() == this) instance.Reset();
}

// Does no more than set a flag, so it is cheap to call for each message. While the canvas is
// inactive no mark is left.
void KVDebugUI::RefreshLogs() {
    KVDebugUI* panel = instance.Get();
    if (panel && panel->DebugCanvas && panel->DebugCanvas->activeInHierarchy()) panel->dirty = true;
}

void KVDebugUI::SetBuildInfo() {
    if (KVDebugUI* panel = instance.Get()) panel->BuildInfoText = BuildConfig::Get().ToString();
}

void KVDebugUI::RefreshRows() {
    const auto lines = LogManagement::GetLogHistory(LOG_COUNT);
    // The lines that came back decide, so a count that differs from them cannot overrun the rows.
    const int shown = std::min<int>({LOG_COUNT, LogManagement::GetLogHistoryCount(), static_cast<int>(lines.size())});
    const int first = static_cast<int>(lines.size()) - shown;
    for (int i = 0; i < shown; ++i) debugLogsText[LOG_COUNT - shown + i] = lines[first + i];
}

void KVDebugUI::ShowPage(Page page) { activePage = page; }

void KVDebugUI::OnPressShowLogs() {
    ShowPage(Page::Logs);
    RefreshLogs();
}
void KVDebugUI::OnPressShowBuildInfo() { ShowPage(Page::BuildInfo); }
void KVDebugUI::OnPressShowAdsConfig() { ShowPage(Page::AdsConfig); }
void KVDebugUI::OnPressShowAdsConfigParsed() { ShowPage(Page::AdsConfigParsed); }

// Reads the remote flag and the level afresh, as either may have changed since the page was last
// open; passing the current level to ChangeLogLevel repaints its buttons.
void KVDebugUI::OnPressConfigLogs() {
    togShouldSendToRemote = LogConfig::ShouldSendToDatadog;
    ChangeLogLevel(LogConfig::LevelOfLog);
    ShowPage(Page::LogsConfig);
    RefreshLogs();
}

void KVDebugUI::ChangeLogLevel(LogLevel level) {
    // With level 2, buttons 0 and 1 turn grey and 2 to 4 yellow.
    for (int i = 0; i < 5; ++i) logLevelButtons[i] = i < static_cast<int>(level) ? GreyButton : YellowButton;
    LogConfig::SetLevelOfLog(level);
    // The new level may return fewer lines, and RefreshRows would leave the old ones standing
    // above them.
    std::fill(debugLogsText.begin(), debugLogsText.end(), std::string());
    RefreshRows();
}

void KVDebugUI::OnChangeShouldLogRemoteToogle(bool isOn) {
    // A release build refuses only switching on. LogConfig is left alone, and the checkbox shows
    // off again on the next frame; switching off works in every build.
    if (isOn && BuildConfig::Get().IsRelease()) {
        togShouldSendToRemote = false;
        return;
    }
    togShouldSendToRemote = isOn;
    LogConfig::ShouldSendToDatadog = isOn;
}

void KVDebugUI::SetSourceToggles(bool isOn) {
    for (auto& toggle : srcTypesToggles) toggle.second = isOn;
}

void KVDebugUI::OnChangeToggleSrcTypeAll(bool isOn) {
    togSrcTypeAll = isOn;
    if (isOn) {
        SetSourceToggles(true);
        LogConfig::SetSourceTypeFilter({SourceTypes::All});
    } else {
        // The single toggles keep their state here; OnChangeToggleSrcType relies on that when it
        // rebuilds the filter.
        LogConfig::RemoveSrcTypeToSourceTypeFilter({SourceTypes::All});
    }
}

// Stores the new state, then derives the whole filter from the toggles. With everything on,
// clearing one type turns "All" off and leaves a filter of the other six; ticking it again leaves
// none off, and the filter goes back to All.
void KVDebugUI::OnChangeToggleSrcType(SourceTypes type, bool isOn) {
    for (auto& toggle : srcTypesToggles)
        if (toggle.first == type) toggle.second = isOn;
    const bool anyOff =
        std::any_of(srcTypesToggles.begin(), srcTypesToggles.end(), [](const auto& toggle) { return !toggle.second; });
    if (anyOff && togSrcTypeAll) OnChangeToggleSrcTypeAll(false);
    if (!anyOff || togSrcTypeAll) {
        SetSourceToggles(true);
        LogConfig::SetSourceTypeFilter({SourceTypes::All});
        return;
    }
    // Rebuilt from nothing, so a type that was just switched off cannot linger in the filter.
    LogConfig::CleanSrcTypeFilter();
    for (const auto& toggle : srcTypesToggles)
        if (toggle.second) LogConfig::AddSrcTypeToSourceTypeFilter({toggle.first});
}

void KVDebugUI::OnPressClearLogs() {
    LogManagement::ResetLogs();
    // Resetting the history is not enough, because a refresh that returns no lines overwrites no
    // rows.
    std::fill(debugLogsText.begin(), debugLogsText.end(), std::string());
}

void KVDebugUI::OnPressDebugButton() { pressedTime = NowTimeOfDay(); }

// Returns true if the press lasted longer than HIDE_PRESS_TIME and the canvas was hidden; Draw
// then skips the rest of the panel. A shorter press returns false and toggles the panel instead.
bool KVDebugUI::OnReleaseDebugButton() {
    // Time of day: a press before midnight released after it never counts as held.
    if (NowTimeOfDay() - pressedTime <= HIDE_PRESS_TIME) return false;
    if (DebugCanvas) DebugCanvas->SetActive(false);
    // From here on RefreshLogs and SetBuildInfo find no panel and do nothing.
    instance.Reset();
    return true;
}

void KVDebugUI::OnPressCrashButton() {
    crashButtonPressTime = Engine::Time::time;
    CrashButtonFill = 0;
}

void KVDebugUI::OnReleaseCrashButton() {
    LogManagement::Log("KVDebugUI", "Crash button released.", LogLevel::Verbose);
    // Worked out before the press time is reset below, which would otherwise make every hold look
    // like no press.
    const bool held = crashButtonPressTime > 0 && Engine::Time::time - crashButtonPressTime > CRASH_PRESS_TIME;
    CrashButtonFill = 0;
    // Reset before ForceCrash, since a FatalError hook may return and Update would go on filling
    // the bar.
    crashButtonPressTime = 0;
    if (held) ForceCrash();
}

// FatalError, when set, takes the place of the abort, so callers must not assume that this never
// returns.
void KVDebugUI::ForceCrash() {
    LogManagement::Log("KVDebugUI", "Triggering forced crash.", LogLevel::Verbose);
    if (FatalError)
        FatalError();
    else
        std::abort();
}

void KVDebugUI::Draw() {
    const ImGuiIO& io = ImGui::GetIO();
    // The debug button, at its corner of the screen (anchor y grows upwards).
    const ImVec2 buttonPos(debugButtonAnchor.x * io.DisplaySize.x, (1.0f - debugButtonAnchor.y) * io.DisplaySize.y);
    // The pivot matches the corner, so the window grows inwards: for the bottom right, anchor (1,
    // 0) on 1280x720 gives position (1280, 720) and pivot (1, 1).
    ImGui::SetNextWindowPos(buttonPos, ImGuiCond_Always, ImVec2(debugButtonAnchor.x, 1.0f - debugButtonAnchor.y));
    ImGui::Begin("##KVDebugButton", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::Button("Debug");
    if (Pressed()) OnPressDebugButton();
    bool hidden = false;
    if (Released()) {
        hidden = OnReleaseDebugButton();
        if (!hidden) panelOpen = !panelOpen;
    }
    ImGui::End();
    // Leaves only after End, as ImGui needs one for each Begin.
    if (hidden || !panelOpen) return;

    const float margin = 8.0f;
    ImGui::SetNextWindowPos(ImVec2(margin, 64.0f), ImGuiCond_Always);  // below the performance label
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - 2 * margin, io.DisplaySize.y * 0.6f), ImGuiCond_Always);
    ImGui::Begin("KVDebug", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
    struct PageButton {
        const char* label;
        Page page;
        void (KVDebugUI::*action)();
    };
    static const PageButton pages[] = {
        {"Logs", Page::Logs, &KVDebugUI::OnPressShowLogs},
        {"Build", Page::BuildInfo, &KVDebugUI::OnPressShowBuildInfo},
        {"Ads", Page::AdsConfig, &KVDebugUI::OnPressShowAdsConfig},
        {"Ads parsed", Page::AdsConfigParsed, &KVDebugUI::OnPressShowAdsConfigParsed},
        {"Config", Page::LogsConfig, &KVDebugUI::OnPressConfigLogs},
    };
    for (const auto& button : pages) {
        // Logs is the first entry of the table and starts the row; the others follow on the same
        // line.
        if (button.page != Page::Logs) ImGui::SameLine();
        // Kept in a local because the action may change activePage, and the pop must match the
        // push.
        const bool current = activePage == button.page;
        if (current) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(button.label)) (this->*button.action)();
        if (current) ImGui::PopStyleColor();
    }
    ImGui::SameLine();
    if (ImGui::Button("Clear")) OnPressClearLogs();
    ImGui::SameLine();
    ImGui::Button("Crash");
    if (Pressed()) OnPressCrashButton();
    if (Released()) OnReleaseCrashButton();
    ImGui::SameLine();
    ImGui::ProgressBar(std::clamp(CrashButtonFill, 0.0f, 1.0f), ImVec2(60, 0), "");
    ImGui::Separator();

    ImGui::BeginChild("##page");
    switch (activePage) {
        case Page::Logs:
            // The row of the newest line comes first, the oldest last.
            for (auto it = debugLogsText.rbegin(); it != debugLogsText.rend(); ++it) {
                const std::string& row = *it;
                if (row.empty()) continue;
                const auto [color, text] = SplitColorTag(row);
                ImGui::PushStyleColor(ImGuiCol_Text, color);
                ImGui::TextUnformatted(text.c_str());
                ImGui::PopStyleColor();
            }
            break;
        case Page::BuildInfo:
            ImGui::TextUnformatted(BuildInfoText.c_str());
            break;
        case Page::AdsConfig:
            // The text goes in as an argument, so a percent sign in it is not read as a format.
            ImGui::TextWrapped("%s", AdsConfigText.c_str());
            break;
        case Page::AdsConfigParsed:
            ImGui::TextWrapped("%s", AdsConfigParsedText.c_str());
            break;
        case Page::LogsConfig: {
            static const char* levelNames[] = {"Verbose", "Info", "Warning", "Error", "Critical"};
            for (int i = 0; i < 5; ++i) {
                if (i > 0) ImGui::SameLine();
                const ButtonColors& colors = logLevelButtons[i];
                ImGui::PushStyleColor(ImGuiCol_Button, ToImGui(colors.normal));
                ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ToImGui(colors.highlighted));
                ImGui::PushStyleColor(ImGuiCol_ButtonActive, ToImGui(colors.pressed));
                ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 1));
                if (ImGui::Button(levelNames[i])) ChangeLogLevel(static_cast<LogLevel>(i));
                // Pops the four colours pushed above; the two counts must stay equal.
                ImGui::PopStyleColor(4);
            }
            // The checkbox edits a copy, so the handler alone decides whether the change is kept.
            bool remote = togShouldSendToRemote;
            if (ImGui::Checkbox("Send logs to remote", &remote)) OnChangeShouldLogRemoteToogle(remote);
            bool all = togSrcTypeAll;
            if (ImGui::Checkbox("All", &all)) OnChangeToggleSrcTypeAll(all);
            for (std::size_t i = 0; i < srcTypesToggles.size(); ++i) {
                bool on = srcTypesToggles[i].second;
                // ImGui also uses the label as the widget's ID, so labels on this page must
                // differ.
                const std::string label(ToString(srcTypesToggles[i].first));
                if (ImGui::Checkbox(label.c_str(), &on)) OnChangeToggleSrcType(srcTypesToggles[i].first, on);
            }
            break;
        }
    }
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace KVKit
