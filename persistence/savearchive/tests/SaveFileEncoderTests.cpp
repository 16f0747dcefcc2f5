/*
 * Pins the archive format byte for byte and the checks made on both sides of it. An archive is a
 * JSON header followed directly by the files' bytes, in the order the header lists them. The
 * fixture writes small files, SaveFileBuilder turns them into a SaveFile, and the encoder makes
 * bytes of it and reads them back, with paths relative inside the archive and absolute after
 * decoding. Two tables then spoil one thing at a time, in the bytes given to Decode or in the
 * SaveFile given to Encode, and expect a particular error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/testsupport/TempDir.h"
#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/FormatException.h"
#include "framework/errors/InvalidOperationException.h"
#include "persistence/json/JsonValue.h"
#include "persistence/savearchive/EndOfStreamException.h"
#include "persistence/savearchive/SaveFileBuilder.h"
#include "persistence/savearchive/SaveFileEncoder.h"

namespace Quintara::Persistence {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class SaveFileEncoderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, std::string_view content) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Two files of 3 and 2 bytes. The builder's timestamp is replaced by a fixed one, since the
    // golden header contains it and has to be the same on every run.
    SaveFile Small() {
        SaveFile save = SaveFileBuilder::CreateSaveFile(
            {Write("GamePersistence.db", "abc"), Write("KVDatabase.db", "de")}, 0, 1, "info", "id-1");
        save.Header->UtcTimestamp = KVKit::DateTime{2020, 7, 31, 10, 0, 0, 0, KVKit::DateTimeKind::Utc};
        return save;
    }

    Engine::Testing::TempDir dir_;
    SaveFileEncoder encoder_{dir_.Path()};
};

// The field order and the lack of spaces are part of the expected bytes, so a change in how the
// header is written fails the golden test even if the JSON means the same.
constexpr const char* kSmallHeader =
    R"({"engine":"brask","order":["GamePersistence.db","KVDatabase.db"],"sizes":{"GamePersistence.db":3,"KVDatabase.db":2},)"
    R"("metadataVersion":2,"contentsVersion":0,"kvVersion":1,"gameInformationText":"info","cloudSaveID":"id-1",)"
    R"("timestamp":"2020-07-31T10:00:00Z"})";

TEST_F(SaveFileEncoderTest, EncodesTheGoldenBytesAndDecodesThemBack) {
    SaveFile save = Small();
    const auto bytes = encoder_.Encode(save);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(kSmallHeader) + "abcde");
    // Encoding leaves the archive's paths relative.
    EXPECT_EQ(save.Header->FilesOrder->front(), "GamePersistence.db");
    EXPECT_EQ(save.FilesInSave.front().first, "GamePersistence.db");

    // The sizes add up to 5, so the data is the last 5 bytes, "abcde": the first 3 go to
    // GamePersistence.db and the other 2 to KVDatabase.db.
    const SaveFile back = encoder_.Decode(bytes);
    const std::string root = dir_.Path().string();
    ASSERT_EQ(back.FilesInSave.size(), 2u);
    EXPECT_EQ(back.FilesInSave[0].first, root + "/GamePersistence.db");
    EXPECT_EQ(back.FilesInSave[0].second, Bytes("abc"));
    EXPECT_EQ(back.FilesInSave[1].first, root + "/KVDatabase.db");
    EXPECT_EQ(back.FilesInSave[1].second, Bytes("de"));
    // The header's own lists are made absolute along with the file entries, so sizes are looked up
    // by the full path after decoding.
    EXPECT_EQ(back.Header->FilesOrder->back(), root + "/KVDatabase.db");
    EXPECT_EQ(back.Header->SizeOf(root + "/GamePersistence.db"), 3);
    EXPECT_EQ(back.Header->ArchiveFixtureVersion, 2);
    EXPECT_EQ(back.Header->LibraryFixtureVersion, 1);
    EXPECT_EQ(back.Header->CloudSaveID, "id-1");
    EXPECT_EQ(back.Header->UtcTimestamp.Kind, KVKit::DateTimeKind::Utc);
    EXPECT_EQ(back.Header->UtcTimestamp.Day, 31);
}

// An empty file takes no bytes but keeps its place in the list, so the file after it still gets
// the right data.
TEST_F(SaveFileEncoderTest, ZeroLengthFilesAndPaddingBeforeTheData) {
    SaveFile save = SaveFileBuilder::CreateSaveFile({Write("empty.db", ""), Write("x.db", "xyz")}, 0, 1, "", "id");
    auto bytes = encoder_.Encode(save);
    // Bytes put between the header and the data are skipped: the data start counts from the end.
    const std::string text(bytes.begin(), bytes.end());
    // The sizes are 0 and 3, so the data starts 3 bytes before the end. With "##" put in front of
    // it, the last 3 bytes are still "xyz".
    const size_t dataStart = text.size() - 3;
    bytes.insert(bytes.begin() + static_cast<long>(dataStart), {'#', '#'});
    const SaveFile back = encoder_.Decode(bytes);
    EXPECT_TRUE(back.FilesInSave[0].second.empty());
    EXPECT_EQ(back.FilesInSave[1].second, Bytes("xyz"));
}

TEST_F(SaveFileEncoderTest, RefusesUntrustedArchivesBeforeReturningAnything) {
    std::string valid = std::string(kSmallHeader) + "abcde";
    // Varies only the order and the sizes and keeps the other fields well formed, so a refusal can
    // be traced to those two lists.
    auto header = [](const std::string& order, const std::string& sizes) {
        return R"({"engine":"brask","order":)" + order + R"(,"sizes":)" + sizes +
               R"(,"metadataVersion":2,"contentsVersion":0,"kvVersion":1,"cloudSaveID":"x"})";
    };
    enum class Error { Format, EndOfStream, ArgumentNull, InvalidOperation };
    struct Case {
        const char* name;
        std::string archive;
        Error error;
        const char* message;
    };
    // Several rows are built to pass a simpler check. Sizes -2 and 3 add up to 1, which fits the 3
    // bytes present, so the sign has to be tested per file. 4294967296 would become 0 if cut to 32
    // bits. Twice 2147483647 is 4294967294: each size fits an int, but their sum does not.
    // "a/../../b" starts inside the root and still ends above it. In "file without size" and "path
    // twice" both lists have two entries, so comparing counts is not enough.
    const std::vector<Case> cases = {
        {"truncated", valid.substr(0, valid.size() - 1), Error::EndOfStream, "Save file ended unexpectedly"},
        {"sizes beyond the data", header(R"(["a"])", R"({"a":100})") + "abc", Error::EndOfStream,
         "Save file ended unexpectedly"},
        {"negative size", header(R"(["a","b"])", R"({"a":-2,"b":3})") + "abc", Error::Format, "Negative file size"},
        {"size beyond 32 bits", header(R"(["a"])", R"({"a":4294967296})") + "abc", Error::Format,
         "The header is not in a valid json format"},
        {"sum beyond 2 GiB", header(R"(["a","b"])", R"({"a":2147483647,"b":2147483647})"), Error::Format,
         "File sizes exceed"},
        {"absolute path", header(R"(["/etc/passwd"])", R"({"/etc/passwd":3})") + "abc", Error::Format, "Unsafe path"},
        {"climbing path", header(R"(["../outside.db"])", R"({"../outside.db":3})") + "abc", Error::Format,
         "Unsafe path"},
        {"climbing inner path", header(R"(["a/../../b"])", R"({"a/../../b":3})") + "abc", Error::Format, "Unsafe path"},
        {"empty path", header(R"([""])", R"({"":3})") + "abc", Error::Format, "Unsafe path"},
        {"not json", "PK\x03\x04 binary junk", Error::Format, "The header is not in a valid json format"},
        {"empty input", "", Error::Format, "The header is not in a valid json format"},
        {"header not an object", "[1,2]abc", Error::Format, "The header is not in a valid json format"},
        {"null header", "null", Error::ArgumentNull, "fileHeader"},
        {"missing order", R"({"sizes":{"a":1}}a)", Error::ArgumentNull, "fileHeader.FilesOrder"},
        {"missing sizes", R"({"order":["a"]}a)", Error::ArgumentNull, "fileHeader.FileSizes"},
        {"counts differ", header(R"(["a","b"])", R"({"a":3})") + "abc", Error::Format,
         "Inconsistent sizes in file lists"},
        {"file without size", header(R"(["a","b"])", R"({"a":1,"c":2})") + "abc", Error::Format,
         "Inconsistent files in lists"},
        {"path twice", header(R"(["a","a"])", R"({"a":1,"b":2})") + "abc", Error::Format,
         "Inconsistent files in lists"},
        {"no sizes", header(R"([])", R"({})"), Error::InvalidOperation, "lists no file sizes"},
        {"order of numbers", header(R"([1])", R"({"a":1})") + "a", Error::Format,
         "The header is not in a valid json format"},
    };
    // The error type matters as much as the text. Parameter names and the end-of-stream message
    // are compared whole, while the format and invalid-operation messages need only contain the
    // expected part. The std::exception handler comes last because it would otherwise catch the
    // specific types first.
    for (const auto& c : cases) {
        try {
            encoder_.Decode(Bytes(c.archive));
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const KVKit::ArgumentNullException& e) {
            EXPECT_EQ(c.error, Error::ArgumentNull) << c.name;
            EXPECT_EQ(e.ParamName(), c.message) << c.name;
        } catch (const KVKit::FormatException& e) {
            EXPECT_EQ(c.error, Error::Format) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        } catch (const EndOfStreamException& e) {
            EXPECT_EQ(c.error, Error::EndOfStream) << c.name;
            EXPECT_STREQ(e.what(), c.message) << c.name;
        } catch (const KVKit::InvalidOperationException& e) {
            EXPECT_EQ(c.error, Error::InvalidOperation) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": unexpected " << e.what();
        }
    }
}

TEST_F(SaveFileEncoderTest, TheJsonReaderErrorIsKeptAsTheCause) {
    try {
        encoder_.Decode(Bytes("{\"engine\":"));
        FAIL();
    } catch (const KVKit::FormatException& e) {
        EXPECT_STREQ(e.what(), "The header is not in a valid json format");
        // Rethrows the exception stored inside the caught one. Had no cause been attached, nothing
        // would be thrown and the expectation would fail.
        EXPECT_THROW(std::rethrow_if_nested(e), JsonParseError);
    }
}

// Each row damages a fresh copy of the valid save, so the rows do not affect one another.
TEST_F(SaveFileEncoderTest, RefusesToEncodeUnfitArchives) {
    struct Case {
        const char* name;
        std::function<void(SaveFile&)> spoil;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no files", [](SaveFile& s) { s.FilesInSave.clear(); }, "Cannot create a save with no files"},
        {"no save id", [](SaveFile& s) { s.Header->CloudSaveID.clear(); }, "Save file must have a CloudSaveId"},
        {"no order", [](SaveFile& s) { s.Header->FilesOrder.reset(); }, "Inconsistent files lists"},
        {"size that lies", [](SaveFile& s) { s.Header->FileSizes->front().second = 300; }, "Inconsistent files lists"},
        {"bytes that differ", [](SaveFile& s) { s.FilesInSave.front().second.push_back('!'); },
         "Inconsistent files lists"},
        {"outside the root",
         [](SaveFile& s) {
             // The path is changed in all three places. Changing just one would make the lists
             // disagree, and the row would meet that error instead of the one about the root.
             const std::string outside = "/tmp/elsewhere.db";
             s.FilesInSave.front().first = outside;
             s.Header->FilesOrder->front() = outside;
             s.Header->FileSizes->front().first = outside;
         },
         "All file paths must be under application directory: "},
        {"no engine", [](SaveFile& s) { s.Header->GameEngine.clear(); }, "Engine provided is null"},
    };
    for (const auto& c : cases) {
        SaveFile save = Small();
        c.spoil(save);
        try {
            encoder_.Encode(save);
            ADD_FAILURE() << c.name;
        } catch (const KVKit::ArgumentException& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The message about the root needs it, as its expected text ends where a path
            // would follow.
            EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << c.name << ": " << e.Message();
        }
    }
    // Without a header the refusal is an ArgumentNullException, so this case is kept apart from
    // the table and its message check.
    SaveFile save = Small();
    save.Header.reset();
    EXPECT_THROW(encoder_.Encode(save), KVKit::ArgumentNullException);
}

// The three bad lists fail with different types: an empty list as a bad argument, an unreadable
// file as a runtime error, and a repeated path as std::invalid_argument.
TEST_F(SaveFileEncoderTest, BuilderReadsFilesInOrderAndRejectsBadLists) {
    EXPECT_THROW(SaveFileBuilder::CreateSaveFile({}, 0, 1, "", "id"), KVKit::ArgumentException);
    EXPECT_THROW(SaveFileBuilder::CreateSaveFile({(dir_ / "missing.db").string()}, 0, 1, "", "id"), std::runtime_error);
    const std::string a = Write("a.db", "1");
    EXPECT_THROW(SaveFileBuilder::CreateSaveFile({a, a}, 0, 1, "", "id"), std::invalid_argument);
    // The versions 3 and 4 differ, so exchanging the two parameters would be noticed.
    const SaveFile save = SaveFileBuilder::CreateSaveFile({a}, 3, 4, "g", "id");
    EXPECT_EQ(save.Header->GameEngine, "brask");
    EXPECT_EQ(save.Header->GameFixtureVersion, 3);
    EXPECT_EQ(save.Header->LibraryFixtureVersion, 4);
    // The builder leaves this at 0; the 2 in the golden header is put there by encoding.
    EXPECT_EQ(save.Header->ArchiveFixtureVersion, 0);
    EXPECT_EQ(save.Header->UtcTimestamp.Kind, KVKit::DateTimeKind::Utc);
}

}  // namespace
}  // namespace Quintara::Persistence
