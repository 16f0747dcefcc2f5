#pragma once
#include <memory>
#include <string>

namespace KVKit {

enum class DebugUiPosition { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// Settings of the on-screen log panel, read from the JSON resource "DebugLogConfig".
class DebugLogConfig {
public:
    DebugUiPosition AnchorPosition = DebugUiPosition::TopLeft;
    bool LogToDataDog = false;
    std::string CriticalColor = "#000000";
    std::string ErrorColor = "#ff0000";
    std::string WarningColor = "#ffff00";
    std::string InfoColor = "#808080";
    std::string VerboseColor = "#ffffff";

    // The cached asset (loaded once; defaults with a warning when there is none or it is unreadable).
    // Every call applies it: a line on the engine console and the remote-log switch.
    static const DebugLogConfig& Get();
    // Forgets the cached asset (tests).
    static void ResetCache();

private:
    void Initialize() const;
    static inline std::unique_ptr<DebugLogConfig> cached_;
};

}  // namespace KVKit
