/*
 * Matches the news list against the claimed rows in the database. The search stops at the first
 * unclaimed entry, and an empty list means no news.
 */
#include "screens/news/NewsStatus.h"

#include "persistence/sql/IDatabase.h"
#include "screens/news/NewsEntry.h"
#include "screens/news/NewsProvider.h"
#include "startup/services/GameServices.h"

namespace Quintara::News {

std::optional<Persistence::NewsEntryDao> NewsStatus::GetRow(const NewsEntry& entry) {
    auto database = ServiceLocator::GameServices::GetService<Persistence::IDatabase>();
    if (!database) return std::nullopt;
    // Rows are found by UniqueId alone, so entries sharing an id would share one claim.
    return database->GetObjectOrDefault<Persistence::NewsEntryDao>("Id", entry.UniqueId);
}

bool NewsStatus::IsThereNews() {
    for (const auto& entry : NewsProvider::LoadNewsFromBundle()) {
        if (!entry->IsEnabled) continue;
        const auto row = GetRow(*entry);
        if (!row || !row->Claimed) return true;
    }
    return false;
}

}  // namespace Quintara::News
