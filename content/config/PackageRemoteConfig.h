#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace KVKit {
class IRemoteConfig;
}

namespace Quintara::Content {

class PackageConfig;

// The per-package override that remote configuration may hold under the package's id.
class PackageRemoteConfig {
public:
    std::vector<std::string> DependentAssetBundles;
    std::vector<std::string> LevelIds;

    // Throws ContentParseError when the text is not an override record or a bundle name in it is
    // not a safe name.
    static PackageRemoteConfig Parse(std::string_view json);

    // Replaces LevelIds and DependentAssetBundles of `config` by the remote record under its Id.
    // An empty or absent value (or no remote configuration) leaves it as authored; a malformed one
    // is logged and ignored. With no `remoteConfig` given, the app's remote configuration is read.
    static void Apply(PackageConfig& config);
    static void Apply(PackageConfig& config, KVKit::IRemoteConfig* remoteConfig);
};

}  // namespace Quintara::Content
