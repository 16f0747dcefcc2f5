/*
 * Maps package progress to its table, counts completed packages and tracks ownership. Ownership
 * can be refreshed in memory from two outside sources or set and saved directly by Buy.
 */
#include "persistence/dao/PackProgressDao.h"

#include "persistence/sql/CommonSQLQueries.h"
#include "persistence/sql/DatabaseUtils.h"

namespace Quintara::Persistence {

const TableInfo& PackProgressDao::Table() {
    static const auto table =
        Persistence::Table<PackProgressDao>("PackProgressDao", "Quintara::Persistence::PackProgressDao")
            .PrimaryKey("Id", &PackProgressDao::Id)
            .Column("Completed", &PackProgressDao::Completed)
            .Column("IsNew", &PackProgressDao::IsNew)
            .Column("Bought", &PackProgressDao::Bought);
    return table;
}

void PackProgressDao::UpdateBoughtStatus(const PackagePredicate& packageCreditAboveZero,
                                         const PackagePredicate& packBundleInCredits) {
    if (Bought) return;
    // An empty predicate is skipped, and the second source is asked only when the first did not
    // confirm ownership.
    if (packageCreditAboveZero && packageCreditAboveZero(Id)) {
        Bought = true;
    } else if (packBundleInCredits && packBundleInCredits(Id)) {
        Bought = true;
    }
}

int PackProgressDao::GetCompletedCount(IDatabase& database) {
    return CommonSQLQueries::GetCount<PackProgressDao>(database, "Completed = 1", "Id");
}

void PackProgressDao::Buy() {
    // Set before the database lookup, so the object counts as bought even when no database is
    // found and nothing is saved.
    Bought = true;
    if (auto database = DatabaseUtils::LocateDatabase()) database->InsertData(*this);
}

}  // namespace Quintara::Persistence
