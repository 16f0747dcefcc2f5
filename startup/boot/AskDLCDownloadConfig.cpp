/*
 * Reads a single on/off switch from the remote configuration. Load falls back to a default record,
 * with IsEnabled false, when there is no service or no value; Read turns a record's JSON text into
 * the struct.
 */
#include "startup/boot/AskDLCDownloadConfig.h"

#include <nlohmann/json.hpp>

#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Initialization {

AskDLCDownloadConfig AskDLCDownloadConfig::Load() {
    auto remoteConfig = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remoteConfig) return {};
    return remoteConfig->GetValue<AskDLCDownloadConfig>(Constants::RemoteConfigKeys::AskDLCDownloadRemoteConfig)
        .value_or(AskDLCDownloadConfig{});
}

}  // namespace Quintara::Initialization

std::optional<Quintara::Initialization::AskDLCDownloadConfig>
KVKit::RemoteConfigRecordReader<Quintara::Initialization::AskDLCDownloadConfig>::Read(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends as nullopt.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    Quintara::Initialization::AskDLCDownloadConfig config;
    // The configuration writes its values as text ("false"); a JSON bool is read as well.
    if (auto it = json.find("IsEnabled"); it != json.end()) {
        if (it->is_boolean()) {
            config.IsEnabled = it->get<bool>();
        } else if (it->is_string() && (*it == "true" || *it == "True")) {
            config.IsEnabled = true;
        } else if (it->is_string() && (*it == "false" || *it == "False")) {
            config.IsEnabled = false;
        } else {
            // Another value, such as 1 or "TRUE", rejects the whole record, whereas a missing key
            // keeps the default false.
            return std::nullopt;
        }
    }
    return config;
}
