#pragma once
#include <optional>
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

enum class WhatsNewSeen {
    WhatsNewPuzzles = 0,
    WhatsNewSoftCurrency = 1,
    WhatsNewEnergyRemoval = 2,
    WhatsNewBoosters = 3,
    WhatsNewJune = 4,
    WhatsNewExpertUpdate = 5,
    WhatsNewSeptember = 6,
    WhatsNewPackDelivery = 7,
    WhatsNewOctober = 8,
    WhatsNewPuzzlesPuzzles = 9
};

// One row per what's-new screen of the previous generation that was seen.
class WhatsNewSeenDao {
public:
    // The marker the migration looks for in the previous generation's keys.
    static constexpr const char* WhatsNew = "WhatsNew";

    WhatsNewSeen Id = WhatsNewSeen::WhatsNewPuzzles;

    static const TableInfo& Table();

    // A row for the value named by key (exact name, or a decimal number taken as the value
    // itself); nothing when key is neither.
    static std::optional<WhatsNewSeenDao> CreateWhatsNewDao(const std::string& key);
};

}  // namespace Quintara::Persistence
