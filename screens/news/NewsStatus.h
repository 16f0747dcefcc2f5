#pragma once
#include <memory>
#include <optional>

#include "persistence/dao/NewsEntryDao.h"

namespace Quintara::Persistence {
class IDatabase;
}

namespace Quintara::News {

class NewsEntry;

// Whether announcements wait, and each one's claimed row.
class NewsStatus {
public:
    // True when an enabled entry of the list has no row or an unclaimed one; the list's load
    // failure reaches the caller. Without a game database every entry counts as unclaimed.
    static bool IsThereNews();
    // The entry's row, or nothing when it has none (or there is no game database).
    static std::optional<Persistence::NewsEntryDao> GetRow(const NewsEntry& entry);
};

}  // namespace Quintara::News
