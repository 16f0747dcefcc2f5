/*
 * Reads both fields of a powerup's record from JSON text; a normal return always holds a value,
 * since malformed text leaves through the parser's exception instead.
 */
#include "puzzle/powerups/PowerupRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Nonogram::PowerupRemoteConfig;

std::optional<PowerupRemoteConfig> KVKit::RemoteConfigRecordReader<PowerupRemoteConfig>::Read(const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    PowerupRemoteConfig config;
    config.StarsToUnlock = Quintara::Nonogram::RemoteRecordText::Int(json, "StarsToUnlock");
    config.Price = Quintara::Nonogram::RemoteRecordText::Int(json, "Price");
    return config;
}
