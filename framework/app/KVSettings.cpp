#include "framework/app/KVSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace KVKit {

std::optional<std::string> KVSettings::Get(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    if (settingsFile_.empty()) return std::nullopt;
    std::ifstream in(settingsFile_);
    if (!in) return std::nullopt;
    auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return std::nullopt;
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void KVSettings::SetSettingsFile(std::filesystem::path path) { settingsFile_ = std::move(path); }
const std::filesystem::path& KVSettings::SettingsFile() { return settingsFile_; }

}  // namespace KVKit
