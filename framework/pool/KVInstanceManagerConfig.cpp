/*
 * Turns the JSON files of one resources folder into pool settings. LoadAll collects and sorts the
 * file names, then passes each text to Parse. A file without an entries array is dropped whole,
 * while a bad entry costs only itself.
 */
#include "framework/pool/KVInstanceManagerConfig.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/Resources.h"
#include "framework/log/LogManagement.h"

namespace KVKit {

std::optional<KVInstanceManagerConfig> KVInstanceManagerConfig::Parse(std::string name, std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, which is tested first
    // below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("entries") || !json["entries"].is_array()) {
        LogManagement::LogError("KVInstanceManagerConfig", "Pool configuration " + name + " is not readable");
        return std::nullopt;
    }
    KVInstanceManagerConfig config{std::move(name), {}};
    for (const auto& item : json["entries"]) {
        if (!item.is_object() || !item.contains("template") || !item["template"].is_string()) continue;
        KVInstanceManagerConfigEntry entry;
        entry.templateName = item["template"].get<std::string>();
        // A negative number becomes 0, so -3 gives 0; a fraction or a text leaves the default 0.
        if (item.contains("max") && item["max"].is_number_integer()) entry.max = std::max(0, item["max"].get<int>());
        if (item.contains("init") && item["init"].is_number_integer())
            entry.init = std::max(0, item["init"].get<int>());
        config.entries.push_back(std::move(entry));
    }
    return config;
}

std::vector<KVInstanceManagerConfig> KVInstanceManagerConfig::LoadAll() {
    namespace fs = std::filesystem;
    std::vector<KVInstanceManagerConfig> configs;
    std::error_code error;
    const fs::path folder = Engine::Resources::Root() / "KVInstanceManager";
    if (!fs::is_directory(folder, error)) return configs;
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder, error))
        if (item.is_regular_file(error) && item.path().extension() == ".json")
            names.push_back(item.path().stem().string());
    // Directory order is unspecified, and the order matters: when two assets name the same
    // template, KVInstanceManager keeps the entry it reads first.
    std::sort(names.begin(), names.end());
    for (const auto& name : names)
        if (auto text = Engine::Resources::LoadText("KVInstanceManager/" + name))
            if (auto config = Parse(name, *text)) configs.push_back(std::move(*config));
    return configs;
}

}  // namespace KVKit
