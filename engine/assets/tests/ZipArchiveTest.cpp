/*
 * Checks that ZipArchive reads archives made by libzip and refuses broken ones with a fitting
 * message. The failure test makes one good archive, copies it for each case, overwrites bytes at
 * known ZIP header offsets and runs ReadAll, whose text must contain the phrase the case expects.
 * The central directory and the local header both state an entry's method, sizes and CRC, so the
 * cases that change one of these write both places and the two still agree.
 */
#include "engine/assets/ZipArchive.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/tests/BundleTestSupport.h"

using Engine::ZipArchive;

namespace {

// Little-endian field writes into an archive made by libzip, which the cases then damage. The
// archives have no comment, so the end record is the last 22 bytes.
void Put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
// Writes the low half first: 0x00010203 is stored as 03 02 01 00.
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, std::uint16_t(v & 0xFFFF));
    Put16(b, at + 2, std::uint16_t(v >> 16));
}
std::uint32_t Get32(const std::string& b, std::size_t at) {
    // The inner casts to uint8_t come first because char may be signed: a byte of 0xF0 would
    // otherwise widen to 0xFFFFFFF0 and spoil the upper bytes.
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::size_t EndRecord(const std::string& b) { return b.size() - 22; }
// Offset 16 of the end record holds the start of the central directory, which is where its first
// entry header begins.
std::size_t FirstCentral(const std::string& b) { return Get32(b, EndRecord(b) + 16); }

// Opens and reads every entry; the first error, or "" when all were read.
std::string ReadAll(std::string_view bytes, std::uint64_t limit, std::vector<std::string>* contents = nullptr) {
    ZipArchive archive;
    std::string error;
    // The prefix tells a failed open from a failed read. The read form also carries the entry's
    // name, which the "data flipped" case looks for.
    if (!archive.Open(bytes, error)) return "open: " + error;
    for (const auto& entry : archive.Entries()) {
        std::string out;
        if (!archive.Read(entry, limit, out, error)) return "read " + entry.name + ": " + error;
        if (contents) contents->push_back(out);
    }
    return "";
}

}  // namespace

TEST(ZipArchiveTest, ReadsLibzipsStoredAndDeflatedEntries) {
    const std::string text(5000, 'q');
    const std::string bytes = AssetsTest::ZipBytes({{"folder/", ""}, {"a.txt", "hi"}, {"b/long.txt", text}});
    std::vector<std::string> contents;
    ASSERT_EQ(ReadAll(bytes, 1 << 20, &contents), "");
    ZipArchive archive;
    std::string error;
    ASSERT_TRUE(archive.Open(bytes, error));
    ASSERT_EQ(archive.Entries().size(), 3u);
    EXPECT_EQ(archive.Entries()[2].name, "b/long.txt");
    EXPECT_EQ(archive.Entries()[2].method, 8);  // deflated; "hi" is stored
    EXPECT_EQ(contents, (std::vector<std::string>{"", "hi", text}));
}

TEST(ZipArchiveTest, DamagedOrUnsupportedArchivesAreRefusedWithTheReason) {
    const std::string good = AssetsTest::ZipBytes({{"a.txt", std::string(3000, 'a') + "tail"}});
    // With a single entry the local header starts at 0, so the cases use fixed offsets there: 8
    // for the method, 14 for the CRC, 18 and 22 for the sizes, 30 for the name. The central copy
    // of these fields is addressed from this offset.
    const std::size_t central = FirstCentral(good);
    struct Case {
        const char* label;
        std::function<void(std::string&)> damage;
        const char* errorPart;
        // 1 MiB is far above the entry's 3004 bytes, so the limit matters only in the case that
        // lowers it.
        std::uint64_t limit = 1 << 20;
    };
    // The entry really holds 3004 bytes, so a declared 100 is too little room for the inflated
    // data and a declared 9000 is never reached. The flip uses XOR with a nonzero value, so the
    // byte is sure to change; as more than one check could notice it, only the entry's name is
    // expected. The last case damages nothing and lowers the limit to 100.
    const std::vector<Case> cases = {
        {"end record gone", [](std::string& b) { b.resize(b.size() - 1); }, "no end of central directory"},
        {"zip64 marker", [](std::string& b) { Put16(b, EndRecord(b) + 10, 0xFFFF); }, "zip64"},
        {"second disk", [](std::string& b) { Put16(b, EndRecord(b) + 4, 1); }, "multi-disk"},
        {"directory past its end", [](std::string& b) { Put32(b, EndRecord(b) + 16, std::uint32_t(b.size())); },
         "outside the archive"},
        {"directory size wrong", [](std::string& b) { Put32(b, EndRecord(b) + 12, Get32(b, EndRecord(b) + 12) + 4); },
         "outside the archive"},
        {"encrypted", [&](std::string& b) { b[central + 8] = char(b[central + 8] | 1); }, "encrypted"},
        {"bzip2", [&](std::string& b) { Put16(b, central + 10, 12), Put16(b, 8, 12); }, "method 12"},
        {"local header elsewhere", [&](std::string& b) { Put32(b, central + 42, 7); }, "local header is missing"},
        {"local name differs", [](std::string& b) { b[30] = 'b'; }, "does not match the central"},
        {"data past the end", [&](std::string& b) { Put32(b, central + 20, 1u << 30), Put32(b, 18, 1u << 30); },
         "outside the archive"},
        {"declared smaller", [&](std::string& b) { Put32(b, central + 24, 100), Put32(b, 22, 100); },
         "compressed data is damaged"},
        {"declared larger", [&](std::string& b) { Put32(b, central + 24, 9000), Put32(b, 22, 9000); },
         "size does not match"},
        {"crc differs", [&](std::string& b) { Put32(b, central + 16, 1), Put32(b, 14, 1); }, "CRC-32"},
        {"data flipped", [](std::string& b) { b[45] = char(b[45] ^ 0x5A); }, "a.txt"},
        {"over the limit", [](std::string&) {}, "larger than the size limit", 100},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        const std::string error = ReadAll(bytes, c.limit);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.label << ": \"" << error << "\"";
    }
    // The untouched archive must still read in full, which ties the failures above to the damage
    // done to the copies.
    EXPECT_EQ(ReadAll(good, 1 << 20), "");
}
