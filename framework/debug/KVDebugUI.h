#pragma once
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/log/DebugLogConfig.h"
#include "framework/log/LogLevel.h"
#include "framework/log/SourceTypes.h"

namespace KVKit {

// The on-screen debug panel of developer builds: the framework log's last records (with level and
// source filters), the build configuration, two ads-configuration texts, the remote-log switch and
// a crash button for testing crash reports. Drawn through the debug overlay when one exists.
class KVDebugUI : public Engine::Behaviour {
public:
    static constexpr int LOG_COUNT = 200;
    static constexpr float CRASH_PRESS_TIME = 3.0f;
    // Holding the debug button longer than this hides the panel until the canvas is made again.
    static constexpr double HIDE_PRESS_TIME = 2.0;

    enum class Page { Logs, BuildInfo, AdsConfig, AdsConfigParsed, LogsConfig };

    struct ButtonColors {
        Engine::Color normal, highlighted, pressed, disabled;
        friend bool operator==(const ButtonColors&, const ButtonColors&) = default;
    };
    static const ButtonColors GreyButton;
    static const ButtonColors YellowButton;

    static inline Engine::Ref<KVDebugUI> instance;
    static inline std::string adsConfig;
    static inline std::string adsConfigParsed;
    static inline bool isInstanceNull = true;

    // The local time of day in seconds, and the way the app ends for a forced crash; tests replace them.
    static inline std::function<double()> LocalTimeOfDay;
    static inline std::function<void()> FatalError;

    // Set by the template: the canvas object that the debug button hides.
    Engine::Ref<Engine::GameObject> DebugCanvas;

    // ---- what the panel shows ----
    std::vector<std::string> debugLogsText = std::vector<std::string>(LOG_COUNT);  // index 199 is the newest
    std::string BuildInfoText;
    std::string AdsConfigText;
    std::string AdsConfigParsedText;
    Page activePage = Page::Logs;
    bool panelOpen = false;                         // a short press of the debug button opens and closes it
    std::array<ButtonColors, 5> logLevelButtons{};  // Verbose … Critical
    bool togShouldSendToRemote = false;
    bool togSrcTypeAll = true;
    std::vector<std::pair<SourceTypes, bool>> srcTypesToggles;  // every type but All, in value order
    std::vector<SourceTypes> srcTypes;                          // every value, All last
    Engine::Vector2 debugButtonAnchor{0, 1};                    // canvas corner (x right, y up)
    float CrashButtonFill = 0;

    DebugLogConfig config;
    double pressedTime = 0;
    bool dirty = false;
    double crashButtonPressTime = 0;

    static void RefreshLogs();
    static void SetAdsConfig(std::string text) { adsConfig = std::move(text); }
    static void SetAdsParsedConfig(std::string text) { adsConfigParsed = std::move(text); }
    static void SetBuildInfo();
    static Engine::Vector2 AnchorFor(DebugUiPosition position);

    void OnPressShowLogs();
    void OnPressShowBuildInfo();
    void OnPressShowAdsConfig();
    void OnPressShowAdsConfigParsed();
    void OnPressConfigLogs();
    void OnPressVerboseLogLevelBtn() { ChangeLogLevel(LogLevel::Verbose); }
    void OnPressInfoLogLevelBtn() { ChangeLogLevel(LogLevel::Info); }
    void OnPressWarningLogLevelBtn() { ChangeLogLevel(LogLevel::Warning); }
    void OnPressErrorLogLevelBtn() { ChangeLogLevel(LogLevel::Error); }
    void OnPressCriticalLogLevelBtn() { ChangeLogLevel(LogLevel::Critical); }
    // Refused (the switch stays off) when turning shipping on in a release build.
    void OnChangeShouldLogRemoteToogle(bool isOn);
    void OnChangeToggleSrcTypeAll(bool isOn);
    void OnChangeToggleSrcType(SourceTypes type, bool isOn);
    void OnPressClearLogs();
    void OnPressDebugButton();
    // Returns whether the panel was hidden.
    bool OnReleaseDebugButton();
    void OnPressCrashButton();
    void OnReleaseCrashButton();
    void ForceCrash();

    void ChangeLogLevel(LogLevel level);
    void RefreshRows();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowPage(Page page);
    void SetSourceToggles(bool isOn);
    void Draw();

    int panelToken_ = 0;
};

}  // namespace KVKit
