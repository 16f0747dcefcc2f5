/*
 * Builds a bundle's versioned name, such as "maps-v3" for version 3, and throws for versions below
 * 1.
 */
#include "content/dlc/DlcVersionPair.h"

#include "content/dlc/DlcConfigError.h"

namespace Quintara::Content {

std::string DlcVersionPair::FullName() const {
    if (Version <= 0)
        throw DlcConfigError("DLC '" + AssetBundleName + "' has invalid version '" + std::to_string(Version) + "'");
    return AssetBundleName + "-v" + std::to_string(Version);
}

}  // namespace Quintara::Content
