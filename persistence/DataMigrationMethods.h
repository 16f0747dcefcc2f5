#pragma once
#include <optional>

#include "persistence/DataMigrationInfo.h"
#include "persistence/IFixturesProvider.h"

namespace Quintara::Persistence {

// The game's fixtures: none in this program, target version 0 unless an asset says otherwise.
class DataMigrationMethods : public KVKit::IFixturesProvider {
public:
    DataMigrationMethods() = default;
    explicit DataMigrationMethods(KVKit::DataMigrationInfo info) : cachedMigrationInfo_(info) {}

    int TargetVersion() override;
    std::shared_ptr<std::map<int, Fixture>> GetFixturesByVersion() override;

private:
    std::optional<KVKit::DataMigrationInfo> cachedMigrationInfo_;
};

}  // namespace Quintara::Persistence
