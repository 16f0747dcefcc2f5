#pragma once
#include <string>

namespace KVKit {
class BuildConfig;
}

namespace Quintara::Analytics {

// Where the senders' service keys come from: run-time settings (KVSettings), never the code or the
// build configuration, which only names the settings. A sender without its key stays off.
struct SenderKeys {
    SenderKeys() = delete;

    // The build configuration, or null when the build has none to read.
    static const KVKit::BuildConfig* Config();
    // The value of a setting; empty when the name is empty or the setting unset.
    static std::string Setting(const std::string& settingName);
    // Says once per sender (`warned`) that it stays off because the setting has no key. The
    // setting's name is told, never a value.
    static void WarnOff(bool& warned, const std::string& sender, const std::string& settingName);
};

}  // namespace Quintara::Analytics
