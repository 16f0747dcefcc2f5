#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/dlc/DlcVersionPair.h"

namespace Quintara::Content {

// The bundles that may be obtained from the content backend, with their content versions: the
// allow-list of every name that is not shipped with the app. Read from the manifest bundle's
// asset "DlcConfig".
class DlcConfig {
public:
    // The record {"dlcNames": [{"AssetBundleName": …, "Version": …}, …]}, not yet Init'ed. Throws
    // ContentParseError when it is malformed or a name is not a safe bundle name.
    static std::shared_ptr<DlcConfig> Parse(std::string_view json);

    // Builds the versioned names from DLCNames afresh, in order. Throws DlcConfigError for a
    // version of 0 or below or a name listed twice.
    void Init();
    bool Contains(const std::string& bundleName) const { return dlcNamesAndFullnames_.count(bundleName) > 0; }
    // Throws DlcConfigError when the name is not contained.
    const std::string& GetAssetBundleWithVersion(const std::string& bundleName) const;
    // Throws DlcConfigError when the name is already contained or the version is not above 0.
    void AddNewBundle(const std::string& bundleName, std::int32_t version);

    const std::vector<DlcVersionPair>& DLCNames() const { return dlcNames_; }
    std::vector<DlcVersionPair>& DLCNames() { return dlcNames_; }
    const std::vector<std::string>& DlcNamesWithVersion() const { return dlcNamesWithVersion_; }

private:
    std::map<std::string, std::string> dlcNamesAndFullnames_;
    std::vector<DlcVersionPair> dlcNames_;
    std::vector<std::string> dlcNamesWithVersion_;
};

}  // namespace Quintara::Content
