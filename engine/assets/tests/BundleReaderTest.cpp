/*
 * Packs small zip archives, runs BundleReader::Read on them with a checksum, and checks either the
 * BundleContents it fills or the error text it gives. ZipBytes makes each archive by writing a
 * real zip into a temporary folder and reading it back, so entry names reach the reader exactly as
 * a test wrote them. The fault table passes 0 as the checksum wherever it expects an error other
 * than a CRC mismatch, and so relies on 0 not being compared. The checksum and the two name checks
 * are also called directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/assets/tests/BundleTestSupport.h"

using namespace Engine;
using AssetsTest::ZipBytes;
using AssetsTest::ZipEntry;

namespace {

template <class T>
const T* As(const BundleContents& c, std::size_t i) {
    // Null stands both for an index past the end and for an asset of another type, so one
    // assertion on the pointer covers a missing asset and a wrong one.
    return i < c.assets.size() ? dynamic_cast<const T*>(c.assets[i].get()) : nullptr;
}

}  // namespace

TEST(BundleReader, ReadsEachKindOfEntryInOrder) {
    const std::string bytes = ZipBytes({
        {"levels/", ""},
        {"levels/level_001.json", R"({"$type":"LevelConfig","width":5})"},
        {"notes.txt", "hello"},
        {"sprites/icon.png", AssetsTest::PngHeader(64, 32)},
        {"sfx/pop.WAV", "RIFF....WAVE"},
        {"music/loop.ogg", "OggS"},
        {"scenes/Nonogram.scene", ""},
        {"AssetBundleManifest.json", R"({"bundles":{"a":{"dependencies":["b"]},"b":{}}})"},
        {"plain.json", "[1,2]"},
    });
    BundleContents c;
    std::string error;
    ASSERT_TRUE(BundleReader::Read(bytes, AssetsTest::Crc(bytes), c, error)) << error;

    // Nine entries give seven assets: the folder entry "levels/" yields nothing and the scene is
    // only listed in scenePaths. The later indexes count assets, not entries, so plain.json is 6
    // although it is the ninth entry.
    ASSERT_EQ(c.assets.size(), 7u);
    ASSERT_NE(As<JsonAsset>(c, 0), nullptr);
    EXPECT_EQ(c.assets[0]->name(), "level_001");
    EXPECT_EQ(c.assets[0]->path(), "levels/level_001.json");
    EXPECT_EQ(As<JsonAsset>(c, 0)->recordType(), "LevelConfig");
    EXPECT_EQ(c.assets[1]->kind(), AssetKind::Text);
    EXPECT_EQ(As<TextAsset>(c, 1)->text(), "hello");
    ASSERT_NE(As<SpriteAsset>(c, 2), nullptr);
    EXPECT_EQ(As<SpriteAsset>(c, 2)->width(), 64);
    EXPECT_EQ(As<SpriteAsset>(c, 2)->height(), 32);
    ASSERT_NE(As<AudioClipAsset>(c, 3), nullptr);
    // The upper-case extension of pop.WAV must not keep it from being read as a WAV clip.
    EXPECT_EQ(As<AudioClipAsset>(c, 3)->format(), AudioClipFormat::Wav);
    EXPECT_EQ(As<AudioClipAsset>(c, 4)->format(), AudioClipFormat::Ogg);
    ASSERT_NE(As<AssetBundleManifest>(c, 5), nullptr);
    EXPECT_EQ(As<AssetBundleManifest>(c, 5)->GetAllDependencies("a"), std::vector<std::string>{"b"});
    // An array is a valid record but has no top-level "$type", which shows as an empty type rather
    // than as a failed read.
    EXPECT_EQ(As<JsonAsset>(c, 6)->recordType(), "");
    EXPECT_EQ(c.scenePaths, std::vector<std::string>{"scenes/Nonogram.scene"});
}

// A JSON record is checked and its top-level "$type" string found as the JSON reader would find
// them in the whole record: the same records refused, the same type for the others.
TEST(BundleReader, JsonRecordsAreCheckedAndTypedAsTheJsonReaderReadsThem) {
    const std::vector<std::string> records = {
        R"({"$type":"LevelConfig","width":5})",
        R"({"width":5,"$type":"LevelConfig"})",
        R"({"x":{"$type":"Nested"}})",
        R"([{"$type":"InAnArray"}])",
        R"({"$type":5})",
        R"({"$type":null})",
        R"({"$type":{"$type":"Inner"}})",
        R"({"$type":["Listed"]})",
        R"({"$type":"First","$type":"Last"})",
        R"({"$type":"First","$type":false})",
        R"({"a":["$type"],"b":{"c":"$type"},"$type":"Kept"})",
        R"("just a string")",
        R"({})",
        " \n{\"$type\" : \"Spaced\"}\t",
        "{\"a\":",
        "{} trailing",
        "",
        R"({"a":1,})",
        R"({"a":'x'})",
        R"({"$type":"A" /* comment */})",
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record);
        // With exceptions switched off, a malformed record comes back as a discarded value, so the
        // same parse gives both the expected verdict and the expected type.
        const auto doc = nlohmann::json::parse(record, nullptr, false);
        BundleContents c;
        std::string error;
        const std::string bytes = ZipBytes({{"record.json", record}});
        const bool read = BundleReader::Read(bytes, AssetsTest::Crc(bytes), c, error);
        EXPECT_EQ(read, !doc.is_discarded()) << error;
        // Nothing is left to compare once either side has refused the record; the loop goes on
        // with the next one.
        if (!read || doc.is_discarded()) continue;
        std::string expected;
        // Of repeated keys the JSON library keeps the last, so "First" then "Last" expects "Last",
        // and "First" then false expects an empty type because the kept value is not a string.
        if (doc.is_object() && doc.contains("$type") && doc["$type"].is_string()) expected = doc["$type"];
        ASSERT_NE(As<JsonAsset>(c, 0), nullptr);
        EXPECT_EQ(As<JsonAsset>(c, 0)->recordType(), expected);
        // The text must stay byte for byte as packed, including the blanks around the "Spaced"
        // record, and not be a reformatted copy.
        EXPECT_EQ(As<JsonAsset>(c, 0)->text(), record);
    }
}

TEST(BundleReader, Crc32IsTheStandardChecksum) {
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(BundleReader::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(BundleReader::Crc32(""), 0u);
}

TEST(BundleReader, FaultsFailTheReadWithAClearError) {
    const std::string good = ZipBytes({{"a.txt", std::string(4000, 'x')}, {"b.json", "{}"}});
    // Flip a byte inside the first entry's compressed data (past its 30-byte local header + name).
    std::string damaged = good;
    // The name "a.txt" takes 5 bytes after the 30-byte header, so the data starts at 35 and offset
    // 40 lies inside it. The XOR always changes the byte, while the zip directory stays whole, so
    // the archive still opens and only the entry fails.
    damaged[40] = static_cast<char>(damaged[40] ^ 0x55);

    struct Case {
        const char* label;
        std::string bytes;
        std::uint32_t crc;
        // A part of the message that must appear, so the rest of the wording can change freely.
        const char* errorPart;
    };
    // A zip keeps its directory and a 22-byte end record at the end of the file, so cutting off
    // half, or just the last 10 bytes, leaves nothing to open it by.
    const std::vector<Case> cases = {
        {"wrong crc", good, AssetsTest::Crc(good) ^ 1u, "CRC32 mismatch"},
        {"truncated", good.substr(0, good.size() / 2), 0, "not a valid bundle archive"},
        {"central directory cut", good.substr(0, good.size() - 10), 0, "not a valid bundle archive"},
        {"empty", "", 0, "not a valid bundle archive"},
        {"not a zip", "just some text, no archive", 0, "not a valid bundle archive"},
        {"damaged entry data", damaged, 0, "is damaged"},
        {"parent segment", ZipBytes({{"levels/../../evil.txt", "x"}}), 0, "not a safe relative path"},
        {"parent only", ZipBytes({{"..", "x"}}), 0, "not a safe relative path"},
        {"absolute", ZipBytes({{"/etc/evil.txt", "x"}}), 0, "not a safe relative path"},
        {"backslash", ZipBytes({{"..\\evil.txt", "x"}}), 0, "not a safe relative path"},
        {"drive letter", ZipBytes({{"C:/evil.txt", "x"}}), 0, "not a safe relative path"},
        {"malformed json", ZipBytes({{"a.json", "{\"a\":"}}), 0, "JSON record is malformed"},
        {"broken png", ZipBytes({{"a.png", "\x89PNG but not really"}}), 0, "PNG header is malformed"},
        {"manifest missing dependency",
         ZipBytes({{"AssetBundleManifest", R"({"bundles":{"a":{"dependencies":["gone"]}}})"}}), 0, "depends on 'gone'"},
        {"manifest unsafe name", ZipBytes({{"AssetBundleManifest", R"({"bundles":{"../x":{}}})"}}), 0,
         "invalid bundle name"},
    };
    for (const auto& c : cases) {
        BundleContents contents;
        std::string error;
        EXPECT_FALSE(BundleReader::Read(c.bytes, c.crc, contents, error)) << c.label;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.label << ": " << error;
        // Holds also for the damaged archive, whose second entry b.json is intact: a failed read
        // hands over no partial contents.
        EXPECT_TRUE(contents.assets.empty()) << c.label;
    }
}

TEST(BundleReader, SafeEntryNames) {
    // Dots are refused only as a whole segment, so "..a" and "a..b/c" pass while "a/../b" and
    // "./a" do not. "a/" fails here although the first test reads a bundle with the folder entry
    // "levels/", so Read must not reject folder entries by this check.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"a.txt", true}, {"dir/sub/a.png", true}, {"..a", true},   {"a..b/c", true}, {"", false},
        {"/a", false},   {"a/../b", false},       {"./a", false},  {"a//b", false},  {"a/", false},
        {"a\\b", false}, {"c:x", false},          {"a\nb", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(BundleReader::IsSafeEntryName(name), safe) << name;
}

TEST(BundleReader, BundleNamesArePlainFileNames) {
    for (const char* ok : {"campaign", "pkg-v3", "a.b"}) EXPECT_TRUE(BundleReader::IsValidBundleName(ok)) << ok;
    // A bundle name is a single segment, so even a separator that an entry name may contain, as in
    // "a/b", is refused here.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/a"})
        EXPECT_FALSE(BundleReader::IsValidBundleName(bad)) << bad;
}
