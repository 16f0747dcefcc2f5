#pragma once
#include <functional>
#include <string>

#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// One row per package.
class PackProgressDao {
public:
    std::string Id;
    bool Completed = false;
    bool IsNew = false;
    bool Bought = false;

    static const TableInfo& Table();

    // What the economy knows of a package: whether its credit is above zero, and whether an
    // active pack-VIP offer holds it in credits (empty when no such service is active).
    using PackagePredicate = std::function<bool(const std::string& packageId)>;
    // Sets Bought in memory (no save) when either source says the package is owned; never
    // clears it.
    void UpdateBoughtStatus(const PackagePredicate& packageCreditAboveZero,
                            const PackagePredicate& packBundleInCredits);
    static int GetCompletedCount(IDatabase& database);
    // Sets Bought and saves the row in the game's registered database.
    void Buy();
};

}  // namespace Quintara::Persistence
