/*
 * Turns run-time settings into the configuration of the hosted backend's client.
 * ApplyHostedBackendSettings is the entry point: it checks the address, has CaFile check the
 * authorities file, passes both to HostedBackendAuth and then gives HostedBackendApp the game's
 * options. Nothing is cached here, so a changed setting reaches the client at the next call of
 * that method. CrossAppOptions only returns its values and configures nothing.
 */
#include "framework/net/BackendSettings.h"

#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/OwnedFile.h"
#include "framework/app/KVSettings.h"
#include "framework/log/KVDebug.h"
#include "platform/HostedBackendAuth.h"

namespace KVKit {
namespace {

// An unset setting and one set to an empty text both come out empty, so callers need a single
// test.
std::string Setting(const std::string& name) { return KVSettings::Get(name).value_or(std::string()); }

bool IsHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

std::string BackendSettings::CaFile() {
    std::string file = Setting(CaFileSetting);
    if (file.empty()) return file;
    // The TLS library opens it with a blocking open, which waits for ever on a FIFO without a
    // writer: only a regular file is handed on (a missing one fails the connections on its own).
    constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
    const auto read = Engine::OwnedFile::Read(file, kMaxBytes);
    // Only the status counts, the bytes read are dropped. A missing file is not Refused, so its
    // path is returned unchanged.
    if (read.status != Engine::OwnedFile::ReadStatus::Refused) return file;
    KVDebug::LogWarning(std::string("[BackendSettings] The setting ") + CaFileSetting + " is not read (" + read.reason +
                            "): the system's authorities are trusted instead",
                        "BackendSettings");
    return {};
}

Platform::HostedBackendOptions BackendSettings::GameAppOptions() {
    // The fields are filled by position: app id, API key, project id.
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
    // Starting from the current endpoint keeps the fields that are not assigned below.
    Platform::HostedBackendEndpoint endpoint = Platform::HostedBackendAuth::Endpoint();
    std::string url = Setting(HostedBackendUrlSetting);
    if (!url.empty() && !IsHttps(url)) {
        // Sign-ins carry tokens: never over plain HTTP.
        KVDebug::LogWarning(
            std::string("[BackendSettings] The setting ") + HostedBackendUrlSetting + " is not an HTTPS address",
            "BackendSettings");
        // Configure still runs with the empty address, so an address configured earlier is
        // replaced, not kept.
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
