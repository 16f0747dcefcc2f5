#include "framework/app/KVSettings.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonDepth.h"
#include "engine/core/OwnedFile.h"
#include "engine/core/Utf8.h"
#include "framework/log/LogManagement.h"

namespace KVKit {

namespace {

// Settings are a handful of keys and addresses.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// Entries that are not texts listed one a line, then a count of the rest.
constexpr std::size_t kMaxNotes = 10;

struct Cache {
    std::mutex mutex;
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> values;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// "a number", "an array" ... for a line about an entry.
std::string Kind(const nlohmann::json& value) {
    const std::string name = value.type_name();
    if (value.is_null()) return name;
    return (name[0] == 'a' || name[0] == 'o' ? "an " : "a ") + name;
}

// Reads the file into `values`; returns the warnings to log (never a value: they may be secrets).
std::vector<std::string> Load(const std::filesystem::path& path,
                              std::map<std::string, std::string, std::less<>>& values) {
    values.clear();
    if (path.empty()) return {};
    const std::string name = "the settings file " + path.string();
    const Engine::OwnedFile::ReadResult file = Engine::OwnedFile::Read(path, kMaxFileBytes);
    if (file.status == Engine::OwnedFile::ReadStatus::Missing) return {};
    if (file.status == Engine::OwnedFile::ReadStatus::Refused)
        return {"cannot read " + name + ": " + file.reason + "; settings come from the environment only"};
    std::vector<std::string> notes;
    std::size_t replaced = 0;
    const std::string text = Engine::ReplaceInvalidUtf8(file.bytes, &replaced);
    if (replaced > 0) notes.push_back(name + " holds invalid UTF-8, read as U+FFFD");
    // Taken as any other file that is not JSON: nothing of it is read.
    if (const auto tooDeep = Engine::RefusedJsonNesting(text)) {
        notes.push_back(name + " is " + *tooDeep + "; settings come from the environment only");
        return notes;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Only the position: the parser's message quotes the text, which may hold a secret.
        notes.push_back(name + " is not valid JSON (at byte " + std::to_string(e.byte) +
                        "); settings come from the environment only");
        return notes;
    }
    if (!doc.is_object()) {
        notes.push_back(name + " is not a JSON object; settings come from the environment only");
        return notes;
    }
    std::size_t ignored = 0;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (++ignored <= kMaxNotes) {
            notes.push_back(name + ": \"" + key + "\" is " + Kind(value) + ", not a text; ignored");
        }
    }
    if (ignored > kMaxNotes)
        notes.push_back(name + ": " + std::to_string(ignored - kMaxNotes) + " more entries are not texts; ignored");
    return notes;
}

}  // namespace

std::optional<std::string> KVSettings::Get(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    std::vector<std::string> notes;
    std::optional<std::string> found;
    {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        if (!cache.loaded) {
            notes = Load(settingsFile_, cache.values);
            cache.loaded = true;
        }
        if (auto it = cache.values.find(name); it != cache.values.end()) found = it->second;
    }
    // Outside the lock: the log may look up settings of its own.
    for (const std::string& note : notes) LogManagement::LogWarning("KVSettings", note);
    return found;
}

void KVSettings::SetSettingsFile(std::filesystem::path path) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    settingsFile_ = std::move(path);
    cache.loaded = false;
    cache.values.clear();
}

const std::filesystem::path& KVSettings::SettingsFile() { return settingsFile_; }

void KVSettings::Reload() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.loaded = false;
    cache.values.clear();
}

}  // namespace KVKit
