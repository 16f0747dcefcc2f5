/*
 * Overlays a package's authored lists with a record from remote configuration. Apply looks the
 * record up by the package's Id, parses it and moves its two lists into the package. Parse
 * failures are caught here, so callers of Apply do not see them.
 */
#include "content/config/PackageRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "content/config/ConfigJson.h"
#include "content/config/ContentParseError.h"
#include "content/config/PackageConfig.h"
#include "engine/core/Debug.h"
#include "framework/app/KVApp.h"
#include "framework/remoteconfig/KVRemoteConfig.h"

namespace Quintara::Content {

PackageRemoteConfig PackageRemoteConfig::Parse(std::string_view json) {
    const auto object = ConfigJson::ParseObject(json, "the package override");
    PackageRemoteConfig record;
    record.DependentAssetBundles = ConfigJson::NameList(object, "DependentAssetBundles");
    record.LevelIds = ConfigJson::StringList(object, "LevelIds");
    return record;
}

void PackageRemoteConfig::Apply(PackageConfig& config) { Apply(config, KVKit::KVApp::RemoteConfigHandler()); }

void PackageRemoteConfig::Apply(PackageConfig& config, KVKit::IRemoteConfig* remoteConfig) {
    if (!remoteConfig) return;
    const std::string text = remoteConfig->GetRemoteValue(config.Id);
    if (text.empty()) return;
    try {
        // The record is parsed completely before either list is touched, so a failure leaves both
        // as authored. A list absent from a valid record parses as empty and replaces the authored
        // one.
        auto record = Parse(text);
        config.LevelIds = std::move(record.LevelIds);
        config.DependentAssetBundles = std::move(record.DependentAssetBundles);
    } catch (const std::exception& error) {
        Engine::Debug::LogError("Failed to parse remote config from package: " + config.Id +
                                ", error message: " + error.what());
    }
}

}  // namespace Quintara::Content
