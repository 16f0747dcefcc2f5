#pragma once
#include <memory>
#include <vector>

#include "screens/news/NewsEntry.h"

namespace Quintara::News {

// The announcements of the bundle "news-content", loaded once per run of the app.
class NewsProvider {
public:
    static constexpr const char* BUNDLE_NAME = "news-content";
    static constexpr int MAX_ENTRY_COUNT = 5;
    static constexpr const char* LOAD_ERROR = "Failed to load news entries.";

    // The enabled entries, highest priority first (equal priorities keep the bundle's order), at
    // most MAX_ENTRY_COUNT; disabled ones are dropped before the list is cut, so a disabled entry
    // never takes an enabled one's place. Throws std::runtime_error(LOAD_ERROR) when the bundle
    // yields no entry at all; later calls return the cached list.
    static const std::vector<std::shared_ptr<NewsEntry>>& LoadNewsFromBundle();

    // Forgets the cached list (tests).
    static void ResetForTesting();
};

}  // namespace Quintara::News
