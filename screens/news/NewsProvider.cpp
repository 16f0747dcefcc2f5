/*
 * Builds the news list on the first successful call and hands out a reference to the same cached
 * list afterwards.
 */
#include "screens/news/NewsProvider.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "content/bundles/BundleResources.h"

namespace Quintara::News {

namespace {

std::optional<std::vector<std::shared_ptr<NewsEntry>>>& Cache() {
    static std::optional<std::vector<std::shared_ptr<NewsEntry>>> cache;
    return cache;
}

}  // namespace

const std::vector<std::shared_ptr<NewsEntry>>& NewsProvider::LoadNewsFromBundle() {
    // This tests whether a list was stored, not whether it has entries: if all were disabled, the
    // empty list is cached too.
    if (Cache()) return *Cache();
    auto entries = Content::BundleResources::LoadAllAssets<NewsEntry>(BUNDLE_NAME);
    if (entries.empty()) throw std::runtime_error(LOAD_ERROR);
    // Null entries must go before the sort, whose comparison dereferences both sides.
    std::erase_if(entries, [](const std::shared_ptr<NewsEntry>& entry) { return !entry || !entry->IsEnabled; });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a->OrderPriority > b->OrderPriority; });
    if (entries.size() > static_cast<std::size_t>(MAX_ENTRY_COUNT)) entries.resize(MAX_ENTRY_COUNT);
    Cache() = std::move(entries);
    return *Cache();
}

void NewsProvider::ResetForTesting() { Cache().reset(); }

}  // namespace Quintara::News
