/*
 * Keeps the claimed flag of each package's reward. The public operations share one pattern: load
 * the row or start a new one, then write it back, so even the query and the unclaiming call insert
 * a row for an unknown package.
 */
#include "persistence/dao/PackageRewardDao.h"

namespace Quintara::Persistence {

const TableInfo& PackageRewardDao::Table() {
    static const auto table =
        Persistence::Table<PackageRewardDao>("PackageRewardDao", "Quintara::Persistence::PackageRewardDao")
            .PrimaryKey("PackageId", &PackageRewardDao::PackageId)
            .Column("Claimed", &PackageRewardDao::Claimed);
    return table;
}

PackageRewardDao PackageRewardDao::Load(IDatabase& database, const std::string& packageId) {
    if (auto row = database.GetObjectOrDefault<PackageRewardDao>("PackageId", packageId)) return *row;
    // This fallback row exists only in memory, with Claimed false, until a caller saves it.
    PackageRewardDao row;
    row.PackageId = packageId;
    return row;
}

bool PackageRewardDao::IsPackageRewardClaimed(IDatabase& database, const std::string& packageId) {
    PackageRewardDao row = Load(database, packageId);
    // Asking also writes, so this needs a database that accepts inserts.
    database.InsertData(row);
    return row.Claimed;
}

void PackageRewardDao::MarkRewardAsClaimed(IDatabase& database, const std::string& packageId) {
    PackageRewardDao row = Load(database, packageId);
    row.Claimed = true;
    database.InsertData(row);
}

void PackageRewardDao::MarkRewardAsNotClaimed(IDatabase& database, const std::string& packageId) {
    PackageRewardDao row = Load(database, packageId);
    row.Claimed = false;
    database.InsertData(row);
}

}  // namespace Quintara::Persistence
