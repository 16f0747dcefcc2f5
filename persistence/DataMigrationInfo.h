#pragma once

namespace KVKit {

// The game's fixture target version as a data asset.
struct DataMigrationInfo {
    int targetMigrationVersion = 0;
};

}  // namespace KVKit
