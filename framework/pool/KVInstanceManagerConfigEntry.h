#pragma once
#include <string>

namespace KVKit {

// One pool setting: the template (a registered prefab name), the initial capacity of its idle
// queue and the target of PrewarmPool without a count (`max`), and the instances made when the
// pool is set up (`init`).
struct KVInstanceManagerConfigEntry {
    std::string templateName;
    int max = 0;
    int init = 0;
};

}  // namespace KVKit
