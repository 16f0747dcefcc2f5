#pragma once
#include <cstdint>
#include <string>

namespace Quintara::Content {

// A downloadable bundle and its content version (above 0).
struct DlcVersionPair {
    std::string AssetBundleName;
    std::int32_t Version = 1;

    // "<name>-v<version>"; throws DlcConfigError "DLC '<name>' has invalid version '<version>'"
    // for a version of 0 or below.
    std::string FullName() const;
};

}  // namespace Quintara::Content
