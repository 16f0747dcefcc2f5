/*
 * Turns the JSON text of the support record into a UserSupportRemoteConfig, throwing on text that
 * does not parse or whose top level is not an object.
 */
#include "screens/support/UserSupportRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Support::UserSupportRemoteConfig;

std::optional<UserSupportRemoteConfig> KVKit::RemoteConfigRecordReader<UserSupportRemoteConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    UserSupportRemoteConfig config;
    // A null counts as absent, so the button stays off.
    if (json.contains("IsEnabled") && !json.at("IsEnabled").is_null())
        config.IsEnabled = Quintara::Nonogram::RemoteRecordText::Bool(json.at("IsEnabled"));
    return config;
}
