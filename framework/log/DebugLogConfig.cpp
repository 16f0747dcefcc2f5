/*
 * Reads the log panel's settings from a JSON resource, keeps them for later calls and applies
 * them. Get loads on first use and falls back to a default object, which is cached too, so the
 * warning is not repeated until ResetCache.
 */
#include "framework/log/DebugLogConfig.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogManagement.h"

namespace KVKit {
namespace {

std::unique_ptr<DebugLogConfig> Load() {
    auto text = Engine::Resources::LoadText("DebugLogConfig");
    if (!text) return nullptr;
    // With exceptions off, malformed text gives a discarded value, which also fails the object
    // test below.
    auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return nullptr;
    auto config = std::make_unique<DebugLogConfig>();
    try {
        // Takes a name or its number: "BottomLeft" and 2 both give BottomLeft. Other values keep
        // TopLeft. The names must stay in the order of the enum.
        if (auto it = json.find("AnchorPosition"); it != json.end()) {
            static const char* names[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
            for (int i = 0; i < 4; ++i)
                if ((it->is_string() && it->get<std::string>() == names[i]) ||
                    (it->is_number_integer() && it->get<int>() == i))
                    config->AnchorPosition = static_cast<DebugUiPosition>(i);
        }
        // A missing key keeps the default, while a value of the wrong type throws and discards the
        // whole object.
        config->LogToDataDog = json.value("LogToDataDog", config->LogToDataDog);
        config->CriticalColor = json.value("CriticalColor", config->CriticalColor);
        config->ErrorColor = json.value("ErrorColor", config->ErrorColor);
        config->WarningColor = json.value("WarningColor", config->WarningColor);
        config->InfoColor = json.value("InfoColor", config->InfoColor);
        config->VerboseColor = json.value("VerboseColor", config->VerboseColor);
    } catch (const nlohmann::json::exception&) {
        return nullptr;  // a field of the wrong type: treated as an unusable asset
    }
    return config;
}

}  // namespace

const DebugLogConfig& DebugLogConfig::Get() {
    if (!cached_) {
        cached_ = Load();
        if (!cached_) {
            LogManagement::LogWarning(
                "DebugLogConfig", "No DebugLog configs were set for this project. Read information at DebugLogConfig");
            cached_ = std::make_unique<DebugLogConfig>();
        }
    }
    cached_->Initialize();
    return *cached_;
}

// References handed out by Get earlier are invalid after this.
void DebugLogConfig::ResetCache() { cached_.reset(); }

// Runs on each Get, so it overwrites a remote switch set through LogConfig in the meantime.
void DebugLogConfig::Initialize() const {
    Engine::Debug::Log("=====INITIALIZING DEBUG LOG CONFIG=======");
    LogConfig::ShouldSendToDatadog = LogToDataDog;
}

}  // namespace KVKit
