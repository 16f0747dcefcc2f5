/*
 * Checks that the bundle cache holds one version per address, from storing and replacing it to
 * clearing it, in a temporary directory.
 */
#include <gtest/gtest.h>

#include "engine/assets/BundleCache.h"
#include "engine/testsupport/TempDir.h"

using namespace Engine;

TEST(BundleCache, KeepsOneVersionPerAddressKeyedWithoutQuery) {
    Testing::TempDir dir;
    BundleCache cache(dir / "cache");
    const Hash128 v1(0, 1), v2(0, 2);
    const std::string url = "http://127.0.0.1:1/dlc/pack.bundle";

    EXPECT_FALSE(cache.IsVersionCached(url, v1));
    ASSERT_TRUE(cache.Store(url + "?sig=abc", v1, "one"));
    // Stored with one query and asked for with another plus a fragment; both reduce to the same
    // address.
    EXPECT_TRUE(cache.IsVersionCached(url + "?sig=other#x", v1));
    EXPECT_EQ(cache.Read(url, v1), std::optional<std::string>("one"));
    EXPECT_FALSE(cache.IsVersionCached("http://127.0.0.1:1/dlc/other.bundle", v1));
    EXPECT_FALSE(cache.Store(url, Hash128(), "no version"));

    // A new version replaces the old one of the same address.
    ASSERT_TRUE(cache.Store(url, v2, "two"));
    EXPECT_FALSE(cache.IsVersionCached(url, v1));
    EXPECT_EQ(cache.GetCachedVersions(url), std::vector<Hash128>{v2});

    EXPECT_TRUE(cache.ClearVersion(url, v2));
    // The first call removed the version, so a repeat reports that nothing was cleared.
    EXPECT_FALSE(cache.ClearVersion(url, v2));
    EXPECT_FALSE(cache.Read(url, v2));
    EXPECT_TRUE(cache.GetCachedVersions(url).empty());
}
