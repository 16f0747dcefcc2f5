#include "framework/net/BackendSettings.h"

#include <cctype>

#include "engine/core/Application.h"
#include "framework/app/KVSettings.h"
#include "framework/log/KVDebug.h"
#include "platform/HostedBackendAuth.h"

namespace KVKit {
namespace {

std::string Setting(const std::string& name) { return KVSettings::Get(name).value_or(std::string()); }

bool IsHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

std::string BackendSettings::CaFile() { return Setting(CaFileSetting); }

Platform::HostedBackendOptions BackendSettings::GameAppOptions() {
    return {Setting(GameAppIdSetting), Setting(GameApiKeySetting), Setting(GameProjectIdSetting)};
}

std::string BackendSettings::CrossAppSetting(bool development, bool android, const char* value) {
    return std::string("QUINTARA_CROSSAPP_") + (development ? "DEV_" : "PROD_") + (android ? "ANDROID_" : "IOS_") +
           value;
}

Platform::HostedBackendOptions BackendSettings::CrossAppOptions(bool development, bool android) {
    return {Setting(CrossAppSetting(development, android, "APP_ID")),
            Setting(CrossAppSetting(development, android, "API_KEY")),
            Setting(CrossAppSetting(development, android, "PROJECT_ID"))};
}

void BackendSettings::ApplyHostedBackendSettings() {
    Platform::HostedBackendEndpoint endpoint = Platform::HostedBackendAuth::Endpoint();
    std::string url = Setting(HostedBackendUrlSetting);
    if (!url.empty() && !IsHttps(url)) {
        // Sign-ins carry tokens: never over plain HTTP.
        KVDebug::LogWarning(
            std::string("[BackendSettings] The setting ") + HostedBackendUrlSetting + " is not an HTTPS address",
            "BackendSettings");
        url.clear();
    }
    while (url.size() > 8 && url.back() == '/') url.pop_back();
    endpoint.baseUrl = url;
    endpoint.caFile = CaFile();
    endpoint.stateFolder = (Engine::Application::PersistentDataPath() / StateFolderName).string();
    Platform::HostedBackendAuth::Configure(endpoint);
    Platform::HostedBackendApp::SetDefaultOptions(GameAppOptions());
}

}  // namespace KVKit
