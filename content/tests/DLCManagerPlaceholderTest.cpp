#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/DLCManagerPlaceholder.h"
#include "engine/assets/AssetBundle.h"

namespace {

using Quintara::Content::DLCManagerPlaceholder;
using Quintara::Content::DLCRequest;
using Quintara::Content::IDLCManager;

TEST(DLCManagerPlaceholderTest, IsReadyThroughRepeatedStartsAndStops) {
    DLCManagerPlaceholder dlc;
    EXPECT_TRUE(dlc.Initialized());
    for (int run = 0; run < 3; ++run) {
        dlc.Initialize();
        EXPECT_TRUE(dlc.Initialized()) << run;
        dlc.Shutdown();
    }
}

// No caller may wait for content that never comes: each fetch and eviction answers before it returns.
TEST(DLCManagerPlaceholderTest, FetchesAnswerAtOnceWithoutABundleAndEvictionsComplete) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DLCRequest>(IDLCManager&, IDLCManager::FetchCallback)> fetch;
    };
    // Both overloads must behave alike, so each runs through the same checks on a fresh object.
    const Case cases[] = {
        {"with variant", [](IDLCManager& m, auto cb) { return m.Fetch("map-classic", "hd", std::move(cb)); }},
        {"without variant", [](IDLCManager& m, auto cb) { return m.Fetch("map-classic", std::move(cb)); }},
    };
    for (const auto& c : cases) {
        DLCManagerPlaceholder dlc;
        int answers = 0;
        auto request = c.fetch(dlc, [&](std::shared_ptr<Engine::AssetBundle> bundle) {
            ++answers;
            EXPECT_EQ(bundle, nullptr) << c.name;
        });
        // The count is read straight after the call, so a late answer or a second one within the
        // call fails here. The returned request is null, and callers must not dereference it.
        EXPECT_EQ(answers, 1) << c.name;
        EXPECT_EQ(request, nullptr) << c.name;
        EXPECT_NO_THROW(c.fetch(dlc, nullptr)) << c.name;
    }

    DLCManagerPlaceholder dlc;
    int evicted = 0;
    dlc.DeleteFromCache("map-classic", "hd", [&] { ++evicted; });
    dlc.DeleteFromCache("map-classic", [&] { ++evicted; });
    EXPECT_EQ(evicted, 2);
    // The callback is optional for evictions, as it is for fetches above.
    EXPECT_NO_THROW(dlc.DeleteFromCache("map-classic", nullptr));
}

}  // namespace
