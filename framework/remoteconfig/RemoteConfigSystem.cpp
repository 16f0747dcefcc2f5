/*
 * Loads the default assets into one map from key to text, and converts JSON values into the text
 * form that map holds. GetDefaultValues goes through the asset names in order, parses each asset
 * and passes its top-level members to Write, which recurses through objects and arrays. The map
 * and the error list are function-local statics shared by the static methods; ResetCache clears
 * both, and the next read loads again.
 */
#include "framework/remoteconfig/RemoteConfigSystem.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/Resources.h"
#include "framework/log/KVDebug.h"
#include "framework/log/LogManagement.h"

namespace KVKit {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* Folder = "KVRemoteConfig";

// The optional tells "not loaded yet" from "loaded and empty": a missing folder leaves an empty
// map that is not loaded a second time.
std::optional<RemoteConfigSystem::DefaultValues>& Cache() {
    static std::optional<RemoteConfigSystem::DefaultValues> cache;
    return cache;
}

std::vector<std::string>& Errors() {
    static std::vector<std::string> errors;
    return errors;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// Member order is kept because the JSON type is the ordered one. For example
// {"a":1,"b":[true,null]} becomes {"a":"1", "b":[ "true", null ]}: null alone stays unquoted among
// the plain values.
std::string Write(const Json& node) {
    if (node.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : node.items()) {
            if (!first) out += ", ";
            first = false;
            out += Quoted(key) + ":" + Write(value);
        }
        return out + "}";
    }
    if (node.is_array()) {
        std::string out = "[ ";
        for (size_t i = 0; i < node.size(); ++i) {
            if (i) out += ", ";
            out += Write(node[i]);
        }
        return out + " ]";
    }
    if (node.is_string()) return Quoted(node.get<std::string>());
    if (node.is_null()) return "null";
    return Quoted(node.dump());
}

// The default assets' names without extension, in file-name order.
std::vector<std::string> AssetNames() {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path folder = Engine::Resources::Root() / Folder;
    // The error code overload turns a missing folder into an empty list instead of an exception.
    if (!fs::is_directory(folder, ec)) return names;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().stem().string());
    // Directory iteration has no guaranteed order, so this sort is what decides which asset wins a
    // duplicated key.
    std::sort(names.begin(), names.end());
    // Names have lost their extension, so two files such as a.json and a.txt would otherwise have
    // the asset a loaded twice.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

// Throws when the text is not valid JSON; Complement only passes text it has just dumped from a
// parsed value.
std::string RemoteConfigSystem::ToDefaultText(const std::string& jsonValueText) {
    return Write(Json::parse(jsonValueText));
}

// The reference points into the cache and ends with ResetCache, so a caller that outlives a reset
// needs its own copy, as KVRemoteConfig keeps.
const RemoteConfigSystem::DefaultValues& RemoteConfigSystem::GetDefaultValues() {
    if (Cache()) return *Cache();
    auto& values = Cache().emplace();
    Errors().clear();
    const bool debug = KVDebug::IsDebug();
    for (const auto& name : AssetNames()) {
        const std::string path = std::string(Folder) + "/" + name;
        const auto text = Engine::Resources::LoadText(path);
        if (!text) continue;
        Json document;
        try {
            document = Json::parse(*text);
        } catch (const std::exception& e) {
            Errors().push_back(path + ": " + e.what());
            LogManagement::LogError(
                "", "Remote config: default values asset [" + path + "] is not valid JSON: " + e.what());
            continue;
        }
        if (!document.is_object()) {
            Errors().push_back(path + ": not a JSON object");
            LogManagement::LogError("", "Remote config: default values asset [" + path + "] is not a JSON object");
            continue;
        }
        for (const auto& [key, value] : document.items()) {
            // A duplicate is only logged and does not enter the error list, so LoadErrors stays
            // empty for it.
            if (values.count(key)) {
                LogManagement::LogError("", "Remote config: key [" + key + "] is duplicated in default values!");
                continue;
            }
            auto written = Write(value);
            if (debug) LogManagement::Log("", key + ": " + written, LogLevel::Verbose);
            values.emplace(key, std::move(written));
        }
    }
    return values;
}

const std::vector<std::string>& RemoteConfigSystem::LoadErrors() { return Errors(); }

void RemoteConfigSystem::ResetCache() {
    Cache().reset();
    Errors().clear();
}

}  // namespace KVKit
