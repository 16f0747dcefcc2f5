#pragma once
#include <string>

#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// One row per special package whose completion reward was looked at.
class PackageRewardDao {
public:
    std::string PackageId;
    bool Claimed = false;

    static const TableInfo& Table();

    // Saves the row (so a looked-at package always has one) and answers Claimed.
    static bool IsPackageRewardClaimed(IDatabase& database, const std::string& packageId);
    static void MarkRewardAsClaimed(IDatabase& database, const std::string& packageId);
    static void MarkRewardAsNotClaimed(IDatabase& database, const std::string& packageId);

private:
    static PackageRewardDao Load(IDatabase& database, const std::string& packageId);
};

}  // namespace Quintara::Persistence
