/*
 * Supplies the game's migration target, filling in version 0 on the first request when the
 * constructor gave none, and a new empty fixture map per call.
 */
#include "persistence/DataMigrationMethods.h"

namespace Quintara::Persistence {

int DataMigrationMethods::TargetVersion() {
    if (!cachedMigrationInfo_) cachedMigrationInfo_ = KVKit::DataMigrationInfo{};
    return cachedMigrationInfo_->targetMigrationVersion;
}

std::shared_ptr<std::map<int, KVKit::IFixturesProvider::Fixture>> DataMigrationMethods::GetFixturesByVersion() {
    return std::make_shared<std::map<int, Fixture>>();
}

}  // namespace Quintara::Persistence
