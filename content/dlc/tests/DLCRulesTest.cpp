/*
 * Checks what must hold before content is downloaded or read: the time limit, the metadata
 * address, the bundle's host and the record itself. The first tests feed tables of inputs to
 * static functions. The later ones use the fixture's DLCManager, with allowed hosts set through
 * environment variables and record files written to the packaged and cached folders. A refusal is
 * a text, and an empty one means accepted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "content/dlc/DLCFetchRequest.h"
#include "content/dlc/DLCManager.h"
#include "content/testsupport/DLCTestSupport.h"
#include "framework/net/WebRequests.h"

namespace {

using Quintara::Content::DLCManager;
using Quintara::Content::DLCMetadata;
using Quintara::Content::DLCRequest;

// Raw sizes are bytes; the minimum rate is 25 kilobits a second; no download waits without a limit.
TEST(DLCRulesTest, TheDownloadTimeLimitFollowsTheRawSizeWithinItsBounds) {
    // The limit is size * 8 / 25'000, rounded to the nearest second: 125'000 bytes are 1'000'000
    // bits, so 40 s. For the last row, size * 8 does not fit 64 bits, yet the result must still be
    // the maximum.
    const std::pair<std::int64_t, int> cases[] = {
        {125'000, 40},     // 1 000 kilobits at 25 kbps
        {1'250'000, 400},  //
        {1'251'500, 400},  // 400.48 s rounds down
        {1'251'600, 401},  // 400.51 s rounds up
        {1'000, 30},       // 0.32 s: the minimum, never "no limit"
        {0, 30},           //
        {-7, 30},          // a hostile size
        {std::numeric_limits<std::int64_t>::max(), DLCRequest::MAXIMUM_DOWNLOAD_TIMEOUT_IN_SECONDS},
    };
    for (const auto& [rawSize, seconds] : cases)
        EXPECT_EQ(DLCRequest::DownloadTimeoutSeconds(rawSize), seconds) << rawSize;
}

TEST(DLCRulesTest, TheMetadataAddressEscapesTheNameAndTheStore) {
    EXPECT_EQ(DLCManager::MetadataRequestPath("pkg-animals-v1", "google"),
              "/dlc/v1/dlcs/pkg-animals-v1/download?store=google&scale-suffix=default");
    // An unescaped '/', '?' or '#' would end the path segment, and '&' in the store would start
    // another query parameter. With the slash escaped, the leading '..' is just part of a longer
    // segment.
    EXPECT_EQ(DLCManager::MetadataRequestPath("../x?y#z", "go ogle&a=b"),
              "/dlc/v1/dlcs/..%2Fx%3Fy%23z/download?store=go%20ogle%26a%3Db&scale-suffix=default");
    // The name '..' has no reserved character, but as a whole segment it means the parent folder,
    // so here the dots themselves are escaped.
    EXPECT_EQ(DLCManager::MetadataRequestPath("..", "google"),
              "/dlc/v1/dlcs/%2E%2E/download?store=google&scale-suffix=default");
}

TEST(DLCRulesTest, BundlesComeOnlyOverHttpsFromAnAllowedHost) {
    const std::vector<std::string> allowed = {"127.0.0.1:8443", "cdn.test:443"};
    struct Case {
        const char* url;
        const char* refusal;  // a part of the reason; empty: allowed
    };
    const Case cases[] = {
        {"https://127.0.0.1:8443/bundles/pkg-a", ""},
        {"https://cdn.test/bundles/pkg-a?sig=1", ""},
        {"HTTPS://CDN.test:443/bundles/pkg-a", ""},
        {"http://cdn.test/bundles/pkg-a", "not an https address"},
        {"ftp://cdn.test/bundles/pkg-a", "not an https address"},
        {"https://127.0.0.1:9999/bundles/pkg-a", "on the host 127.0.0.1:9999"},
        {"https://downloads.example.invalid/bundles/pkg-a", "on the host downloads.example.invalid:443"},
        {"https://cdn.test.evil.example/b", "on the host cdn.test.evil.example:443"},
        {"https://cdn.test@evil.example/b", "user information"},
        {"https://user:pw@cdn.test/b", "user information"},
        {"https://cdn.test/b c", "does not belong"},
        {"https://cdn.test/b\r\nX-Header: 1", "does not belong"},
        {"https://cdn.test\\@evil.example/", "does not belong"},
        {"https://:443/b", "no valid host"},
        {"https://cdn.test:0/b", "no valid host"},
        {"https://cdn.test:99999/b", "no valid host"},
        {"https://", "not an https address"},
        {"/bundles/pkg-a", "not an https address"},
    };
    for (const auto& c : cases) {
        const std::string refusal = DLCManager::AddressRefusal(c.url, allowed);
        // Searching for an empty text succeeds in every string, so without the exact comparison an
        // accepted row would pass even when the address was refused.
        if (std::string(c.refusal).empty())
            EXPECT_EQ(refusal, "") << c.url;
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.url << " -> " << refusal;
    }
}

class DLCRecordRulesTest : public ContentTest::DLCFixture {
protected:
    void SetUp() override {
        DLCFixture::SetUp();
        setenv(KVKit::WebRequests::DevServerUrlSetting, "https://127.0.0.1:8443", 1);
        // The list exercises the parser: spaces are trimmed, cdn.test gets port 443, and the empty
        // entry after the last comma is dropped.
        setenv(DLCManager::BundleHostsSetting, " cdn.test , mirror.test:8080,", 1);
    }
    // Environment variables belong to the process, so values left set would reach the tests that
    // run later.
    void TearDown() override {
        unsetenv(KVKit::WebRequests::DevServerUrlSetting);
        unsetenv(DLCManager::BundleHostsSetting);
        DLCFixture::TearDown();
    }
    static DLCMetadata Record(const std::string& name, const std::string& url) {
        return DLCMetadata(name, url, "bundle", "0123456789abcdef0123456789abcdef", 10, 10, "17", "crc32");
    }
};

TEST_F(DLCRecordRulesTest, ADownloadedRecordIsUsedOnlyForTheContentItNamesFromAnAllowedHost) {
    EXPECT_EQ(DLCManager::AllowedBundleHosts(),
              (std::vector<std::string>{"127.0.0.1:8443", "cdn.test:443", "mirror.test:8080"}));
    struct Case {
        const char* name;
        std::function<void(DLCMetadata&)> change;
        const char* refusal;
    };
    const Case cases[] = {
        {"as asked", [](DLCMetadata&) {}, ""},
        {"listed host", [](DLCMetadata& m) { m.Url = "https://mirror.test:8080/b"; }, ""},
        {"hostile name", [](DLCMetadata& m) { m.DlcName = "../x"; }, "names the content '../x'"},
        {"path in name", [](DLCMetadata& m) { m.DlcName = "pkg-a-v1/../../x"; }, "names the content"},
        {"other content", [](DLCMetadata& m) { m.DlcName = "pkg-b-v1"; }, "not 'pkg-a-v1'"},
        {"other case", [](DLCMetadata& m) { m.DlcName = "PKG-A-V1"; }, "names the content"},
        {"bad content id", [](DLCMetadata& m) { m.ContentId = "not-a-hash"; }, "content_id"},
        {"zero content id", [](DLCMetadata& m) { m.ContentId = std::string(32, '0'); }, "content_id"},
        {"checksum 0", [](DLCMetadata& m) { m.Integrity = "0"; }, "integrity"},
        {"other host", [](DLCMetadata& m) { m.Url = "https://evil.example/b"; }, "may not serve bundles"},
        {"plain http", [](DLCMetadata& m) { m.Url = "http://127.0.0.1:8443/b"; }, "not an https address"},
        {"incomplete", [](DLCMetadata& m) { m.IntegrityAlgorithm.clear(); }, "incomplete"},
    };
    for (const auto& c : cases) {
        DLCMetadata record = Record("pkg-a-v1", "https://127.0.0.1:8443/bundles/pkg-a-v1");
        c.change(record);
        const std::string refusal = dlc->Refusal(record, "pkg-a-v1", false);
        if (std::string(c.refusal).empty())
            EXPECT_EQ(refusal, "") << c.name;
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << " -> " << refusal;
    }
    // A packaged record's address is a path inside the local content folder.
    EXPECT_EQ(dlc->Refusal(Record("pkg-a-v1", "bundles/pkg-a"), "pkg-a-v1", true), "");
    // 'bundles/../../outside' goes down one folder and up two, so it ends beside the content
    // folder. '/etc/passwd' is absolute, and std::filesystem drops the base folder when an
    // absolute path is joined to it.
    for (const char* url : {"../outside", "bundles/../../outside", "/etc/passwd"})
        EXPECT_NE(dlc->Refusal(Record("pkg-a-v1", url), "pkg-a-v1", true).find("leaves the local content folder"),
                  std::string::npos)
            << url;
}

// The record of name N and variant V is the file N + V + ".json" in the store's folder, in the
// packaged files and in the cache alike.
TEST_F(DLCRecordRulesTest, RecordFilesAreNamedByNameAndVariantJoined) {
    WriteRecord(StreamingAssets() / "google" / "pkg-a.json", Record("pkg-a", "bundles/pkg-a"));
    WriteRecord(StreamingAssets() / "google" / "pkg-ahd.json", Record("pkg-ahd", "bundles/pkg-ahd"));
    WriteRecord(CachedRecords() / "pkg-bhd.json", Record("pkg-bhd", "https://127.0.0.1:8443/bundles/pkg-bhd"));
    struct Case {
        const char* name;
        const char* variant;
        bool packaged;
        bool cached;
    };
    // Joining has no separator, so 'pkg-b' + 'hd' and 'pkg-bh' + 'd' both reach pkg-bhd.json. In
    // the last row the joined path leads back to the existing packaged pkg-a.json, so the name has
    // to be refused for what it contains, not for a missing file.
    const Case cases[] = {
        {"pkg-a", "", true, false},
        {"pkg-a", "hd", true, false},
        {"pkg-a", "sd", false, false},
        {"pkg-b", "hd", false, true},
        {"pkg-b", "", false, false},
        {"pkg-bh", "d", false, true},
        {"../google/pkg-a", "", false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a callback that never runs fails the
        // row. The check follows without running a frame, so the answer must come before
        // IsDLCOnDisk returns.
        bool onDisk = !c.packaged;
        dlc->IsDLCOnDisk(c.name, c.variant, [&](bool answer) { onDisk = answer; });
        EXPECT_EQ(onDisk, c.packaged) << c.name << "/" << c.variant;
        const auto cached = dlc->FetchFromCache(c.name, c.variant);
        EXPECT_EQ(cached.has_value(), c.cached) << c.name << "/" << c.variant;
        if (cached) {
            EXPECT_EQ(cached->DlcName, std::string(c.name) + c.variant);
        }
    }
    // A cached record that names another content is not used for this one.
    WriteRecord(CachedRecords() / "pkg-c.json", Record("pkg-d", "https://127.0.0.1:8443/bundles/pkg-d"));
    EXPECT_FALSE(dlc->FetchFromCache("pkg-c", ""));
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, "no valid metadata found for pkg-c"));
}

}  // namespace
