#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/pool/KVInstanceManagerConfigEntry.h"

namespace KVKit {

// A pool configuration asset: resources/KVInstanceManager/<name>.json holding
// {"entries": [{"template": "<prefab name>", "max": 4, "init": 2}, ...]}.
struct KVInstanceManagerConfig {
    std::string name;
    std::vector<KVInstanceManagerConfigEntry> entries;

    // Parses one asset; nothing (logged) when the text is not such an object.
    static std::optional<KVInstanceManagerConfig> Parse(std::string name, std::string_view text);
    // Every asset of the resources folder "KVInstanceManager", in file-name order.
    static std::vector<KVInstanceManagerConfig> LoadAll();
};

}  // namespace KVKit
