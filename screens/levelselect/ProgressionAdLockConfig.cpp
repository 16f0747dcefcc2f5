/*
 * Turns the remote JSON record into a config and supplies the switched-off default when there is
 * no remote configuration service or no value.
 */
#include "screens/levelselect/ProgressionAdLockConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "puzzle/levels/RemoteRecordText.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

using Quintara::LevelSelect::ProgressionAdLockConfig;

std::optional<ProgressionAdLockConfig> KVKit::RemoteConfigRecordReader<ProgressionAdLockConfig>::Read(
    const std::string& text) {
    // Malformed text throws from parse, and valid JSON of another kind, such as [], throws at the
    // check below; {} and {"IsEnabled": null} both give false.
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    ProgressionAdLockConfig config;
    if (json.contains("IsEnabled") && !json.at("IsEnabled").is_null())
        config.IsEnabled = Quintara::Nonogram::RemoteRecordText::Bool(json.at("IsEnabled"));
    return config;
}

namespace Quintara::LevelSelect {

ProgressionAdLockConfig ProgressionAdLockConfig::Load() {
    auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remote) return {};
    return remote->GetValue<ProgressionAdLockConfig>(Constants::RemoteConfigKeys::ProgressionAdLockConfig)
        .value_or(ProgressionAdLockConfig{});
}

}  // namespace Quintara::LevelSelect
