/*
 * Checks content metadata records, from their JSON to their checksum, and the analytics events
 * sent about downloads. The record tests build on one valid record: some spoil a copy of it field
 * by field, another compares parsed JSON with it. The analytics test catches the events in a local
 * sink and compares them as text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/dlc/DLCAnalytics.h"
#include "content/dlc/DLCMetadata.h"
#include "content/testsupport/DLCTestSupport.h"
#include "framework/analytics/IAnalytics.h"
#include "framework/errors/ArgumentNullException.h"

namespace {

using Quintara::Content::DLCMetadata;

// The two sizes differ, 900 and 1200, so that swapping them would show, and the content id mixes
// upper and lower case so that a change of case would too.
DLCMetadata Good() {
    return DLCMetadata("pkg-a-v1", "https://cdn.test/bundles/pkg-a", "bundle", "0123456789abcdef0123456789ABCDEF", 900,
                       1200, "3735928559", "crc32");
}

TEST(DLCMetadataTest, ARecordMissingAnyPartIsInvalidAndIsNotReadFromJson) {
    struct Case {
        const char* name;
        std::function<void(DLCMetadata&)> spoil;
    };
    const Case cases[] = {
        {"no content type", [](DLCMetadata& m) { m.ContentType.clear(); }},
        {"no content id", [](DLCMetadata& m) { m.ContentId.clear(); }},
        {"dlc_size 0", [](DLCMetadata& m) { m.DlcSize = 0; }},
        {"dlc_size negative", [](DLCMetadata& m) { m.DlcSize = -5; }},
        {"raw_size 0", [](DLCMetadata& m) { m.RawSize = 0; }},
        {"no name", [](DLCMetadata& m) { m.DlcName.clear(); }},
        {"no url", [](DLCMetadata& m) { m.Url.clear(); }},
        {"no integrity", [](DLCMetadata& m) { m.Integrity.clear(); }},
        {"no integrity algorithm", [](DLCMetadata& m) { m.IntegrityAlgorithm.clear(); }},
    };
    ContentTest::JsonOnlySerializer serializer;
    // The unspoilt record must be valid and survive the round trip first; otherwise the refusals
    // below could come from the serializer or from the record itself.
    ASSERT_FALSE(Good().IsInvalid());
    ASSERT_EQ(DLCMetadata::Parse(serializer, serializer.SerializeToJson(Good())), Good());
    for (const auto& c : cases) {
        // A fresh copy for each case, so that exactly one field is wrong at a time.
        DLCMetadata record = Good();
        c.spoil(record);
        EXPECT_TRUE(record.IsInvalid()) << c.name;
        // Parse refuses such a record by returning an empty optional, so its caller need not ask
        // IsInvalid again.
        EXPECT_FALSE(DLCMetadata::Parse(serializer, serializer.SerializeToJson(record))) << c.name;
    }
    // Not a record at all.
    for (const char* text : {"", "null", "[]", "{\"dlc_name\": [1]}", "<html>500</html>", "{\"dlc_size\": \"big\"}"})
        EXPECT_FALSE(DLCMetadata::Parse(serializer, text)) << text;
}

TEST(DLCMetadataTest, ReadsTheServersKeysAndPrintsItsFieldsInOrder) {
    ContentTest::JsonOnlySerializer serializer;
    // The last key belongs to no field: an unknown key is passed over and does not spoil the
    // record.
    const auto parsed = DLCMetadata::Parse(serializer, R"({"dlc_name":"pkg-a-v1","url":"https://cdn.test/bundles/pkg-a",
        "content_type":"bundle","content_id":"0123456789abcdef0123456789ABCDEF","dlc_size":900,"raw_size":1200,
        "integrity":"3735928559","integrity_algorithm":"crc32","extra":"ignored"})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, Good());
    EXPECT_EQ(Good().ToString(),
              "[DLCMetadata: dlc_name=pkg-a-v1, url=https://cdn.test/bundles/pkg-a, content_type=bundle, "
              "content_id=0123456789abcdef0123456789ABCDEF, dlc_size=900, raw_size=1200, integrity=3735928559, "
              "integrity_algorithm=crc32]");
}

// A checksum of 0 would switch the engine's check off, so it is no checksum.
TEST(DLCMetadataTest, IntegrityIsAChecksumOnlyAsADecimal32BitNumberAbove0) {
    // 4294967295 is the largest unsigned 32-bit value and is taken; 4294967296 is one more and
    // must be refused, not wrapped round to 0. The last case has the value 1 but eleven digits,
    // one more than the largest value has, and is refused as well.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"1", 1u},
        {"4294967295", 4294967295u},
        {"3735928559", 3735928559u},
        {"0", std::nullopt},
        {"4294967296", {}},
        {"-1", {}},
        {"12a", {}},
        {" 12", {}},
        {"0x1f", {}},
        {"", {}},
        {"00000000001", {}},
    };
    for (const auto& [text, expected] : cases) {
        DLCMetadata record = Good();
        record.Integrity = text;
        EXPECT_EQ(record.Checksum(), expected) << '"' << text << '"';
    }
}

TEST(DLCAnalyticsTest, SendsTheThreeEventsWithTheirParametersInOrder) {
    // Flattens each event to one line, its name and then key=value pairs in the order given, so
    // that a single comparison covers names, values and order. Numbers go through std::to_string,
    // which is why 900 is expected as 900.000000.
    struct Sink : KVKit::IAnalytics {
        void SendEvent(const std::string& eventName, const std::vector<KVKit::AnalyticsParameter>& p) override {
            std::string line = eventName;
            for (const auto& parameter : p)
                line += " " + parameter.parameterKey + "=" +
                        (parameter.Text() ? *parameter.Text() : std::to_string(*parameter.Number()));
            lines.push_back(line);
        }
        std::vector<std::string> lines;
    };
    EXPECT_THROW(Quintara::Content::DLCAnalytics(nullptr), KVKit::ArgumentNullException);
    auto sink = std::make_shared<Sink>();
    Quintara::Content::DLCAnalytics events(sink);
    // Durations are sent in seconds whatever unit they are passed in: 1500 milliseconds become
    // 1.500000. The error text and the status are both strings, so their different values would
    // reveal a swap.
    events.LogMetadataDownload("pkg-a-v1", "r1", std::chrono::milliseconds(1500), "HTTP error", "500");
    events.LogContentError("pkg-a-v1", "r1", "Request aborted");
    events.LogContentDownload("pkg-a-v1", 900, std::chrono::seconds(2), "200", 0.5f);
    EXPECT_EQ(sink->lines, (std::vector<std::string>{
                               "kv_dlc_metadata_download dlc_name=pkg-a-v1 dlc_request_id=r1 download_time=1.500000 "
                               "error_code=HTTP error http_status=500",
                               "kv_dlc_content_error dlc_name=pkg-a-v1 dlc_request_id=r1 reason=Request aborted",
                               "kv_dlc_content_download dlc_name=pkg-a-v1 dlc_size=900.000000 download_time=2.000000 "
                               "http_status=200 last_progress=0.500000"}));
}

}  // namespace
