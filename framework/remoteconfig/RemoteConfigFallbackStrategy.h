#pragma once
#include <optional>
#include <string>

namespace KVKit {

// Merges a remotely fetched configuration value onto its built-in default: members missing from
// the remote object are taken from the default, recursively; arrays and plain values of the
// remote side win; a node whose JSON kind differs from the default's keeps the default.
class RemoteConfigFallbackStrategy {
public:
    // Nothing only when neither side is usable (the default and the remote value both fail to parse).
    static std::optional<std::string> Complement(const std::optional<std::string>& remoteValue,
                                                 const std::optional<std::string>& defaultValue);
};

}  // namespace KVKit
