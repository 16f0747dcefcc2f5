/*
 * Describes the table and turns a text key into a row for it, first by name and then as a number.
 * The conversion does not touch the database; the caller has to insert the row.
 */
#include "persistence/dao/WhatsNewSeenDao.h"

#include <array>
#include <charconv>

namespace Quintara::Persistence {

const TableInfo& WhatsNewSeenDao::Table() {
    static const auto table =
        Persistence::Table<WhatsNewSeenDao>("WhatsNewSeenDao", "Quintara::Persistence::WhatsNewSeenDao")
            .PrimaryKey("Id", &WhatsNewSeenDao::Id);
    return table;
}

std::optional<WhatsNewSeenDao> WhatsNewSeenDao::CreateWhatsNewDao(const std::string& key) {
    // The index becomes the stored value, so the order must follow WhatsNewSeen: "WhatsNewJune" is
    // at index 4.
    static const std::array<const char*, 10> names = {
        "WhatsNewPuzzles", "WhatsNewSoftCurrency",  "WhatsNewEnergyRemoval", "WhatsNewBoosters",
        "WhatsNewJune",    "WhatsNewExpertUpdate",  "WhatsNewSeptember",     "WhatsNewPackDelivery",
        "WhatsNewOctober", "WhatsNewPuzzlesPuzzles"};
    for (size_t i = 0; i < names.size(); ++i) {
        if (key == names[i]) {
            WhatsNewSeenDao row;
            row.Id = static_cast<WhatsNewSeen>(i);
            return row;
        }
    }
    // A decimal number names the value itself, as an enumeration parse would take it.
    const char* first = key.data();
    const char* last = key.data() + key.size();
    // from_chars accepts no leading plus, so the sign is skipped here and a minus applied after
    // parsing.
    if (first != last && (*first == '-' || *first == '+')) ++first;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up: "7x" stops at the x and gives nothing.
    if (first == last || ec != std::errc() || end != last) return std::nullopt;
    if (key[0] == '-') value = -value;
    WhatsNewSeenDao row;
    row.Id = static_cast<WhatsNewSeen>(value);
    return row;
}

}  // namespace Quintara::Persistence
