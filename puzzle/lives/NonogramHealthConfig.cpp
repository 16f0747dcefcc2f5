/*
 * Parses the lives rule's remote JSON text into its config, taking numbers and flags plain or
 * quoted.
 */
#include "puzzle/lives/NonogramHealthConfig.h"

#include <nlohmann/json.hpp>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Nonogram::NonogramHealthConfig;
namespace Text = Quintara::Nonogram::RemoteRecordText;

std::optional<NonogramHealthConfig> KVKit::RemoteConfigRecordReader<NonogramHealthConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    NonogramHealthConfig config;
    config.IsEnabled = Text::Bool(json.at("IsEnabled"));
    config.DefaultMaxHealth = Text::Int(json, "DefaultMaxHealth");
    config.SCCost = Text::Int(json, "SCCost");
    // The package list is optional and is skipped unless it is an object, whereas a missing key
    // among the fields above throws.
    if (json.contains("ExcludePackages") && json["ExcludePackages"].is_object()) {
        for (const auto& [id, excluded] : json["ExcludePackages"].items())
            config.ExcludePackages[id] = Text::Bool(excluded);
    }
    return config;
}
