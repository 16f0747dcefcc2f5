/*
 * Combines a remote JSON text with its default and writes the result in the same form as the
 * built-in defaults. Complement first settles the cases where a side is absent, empty, unparsable
 * or null; only then does Merge walk both trees, starting from the remote one.
 */
#include "framework/remoteconfig/RemoteConfigFallbackStrategy.h"

#include <nlohmann/json.hpp>

#include "framework/log/LogManagement.h"
#include "framework/remoteconfig/RemoteConfigSystem.h"

namespace KVKit {
namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> TryParse(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void LogTypeMismatch(const Json& remote, const Json& fallback) {
    LogManagement::LogError("", "Type mismatch between remote (" + remote.dump() + ") and default (" + fallback.dump() +
                                    ") values. Using default value.");
}

Json Merge(Json remote, const Json& fallback) {
    if (remote.type() != fallback.type()) {
        LogTypeMismatch(remote, fallback);
        return fallback;
    }
    if (!remote.is_object()) return remote;
    // Remote members keep their places and missing ones are appended, so {"a":2} over
    // {"a":1,"b":3} becomes {"a":2,"b":3}.
    for (const auto& [key, value] : fallback.items()) {
        if (remote.contains(key))
            remote[key] = Merge(remote[key], value);
        else
            remote[key] = value;
    }
    return remote;
}

}  // namespace

std::optional<std::string> RemoteConfigFallbackStrategy::Complement(const std::optional<std::string>& remoteValue,
                                                                    const std::optional<std::string>& defaultValue) {
    // Absent and empty differ: an absent remote value yields the default, an empty one is returned
    // as it is.
    if (!remoteValue) return defaultValue;
    if (remoteValue->empty() || !defaultValue || defaultValue->empty()) return remoteValue;
    const auto remote = TryParse(*remoteValue);
    const auto fallback = TryParse(*defaultValue);
    // When only one side parses, its original text is returned without being rewritten.
    if (!fallback) return remote ? remoteValue : std::nullopt;
    if (!remote) return defaultValue;
    if (remote->is_null() && fallback->is_null()) return remoteValue;
    if (remote->is_null() || fallback->is_null()) {
        LogTypeMismatch(*remote, *fallback);
        return defaultValue;
    }
    // Merged values are rewritten, so {"a":2} over {"a":1} comes out as {"a":"2"}.
    return RemoteConfigSystem::ToDefaultText(Merge(*remote, *fallback).dump());
}

}  // namespace KVKit
