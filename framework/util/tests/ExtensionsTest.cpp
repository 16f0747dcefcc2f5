/*
 * Checks the static helpers of Extensions: path containment and rebasing, argument checks, text
 * comparison and formatting, and two collection helpers. Wrong arguments are expected to throw,
 * and the tests read the parameter name or message from the exception. The tests share no state,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/errors/ArgumentException.h"
#include "framework/util/Extensions.h"

using KVKit::Extensions;
namespace fs = std::filesystem;

namespace {

TEST(ExtensionsPaths, UnderDirectoryComparesWholeComponents) {
    struct Case {
        const char* file;
        const char* directory;
        bool under;
    };
    // Dots are resolved before comparing: /data/x/../saves/a.db counts as /data/saves/a.db, while
    // /data/../etc/passwd becomes /etc/passwd and is outside. /data/savesX shares the text
    // /data/saves but not the component.
    for (auto c : {Case{"/data/saves/a.db", "/data", true}, Case{"/data/saves/a.db", "/data/", true},
                   Case{"/data/x/../saves/a.db", "/data/saves", true}, Case{"/data/savesX/a.db", "/data/saves", false},
                   Case{"/data/../etc/passwd", "/data", false}, Case{"/data", "/data/saves", false}}) {
        EXPECT_EQ(Extensions::IsUnderDirectory(c.file, c.directory), c.under) << c.file << " in " << c.directory;
    }
    try {
        Extensions::IsUnderDirectory("", "/data");
        FAIL();
    } catch (const KVKit::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "filePath");
    }
}

TEST(ExtensionsPaths, MakeRelativeAndEnsureAbsolute) {
    EXPECT_EQ(Extensions::MakeRelativeTo("/data/a/b/file.txt", "/data/a"), fs::path("b/file.txt"));
    EXPECT_EQ(Extensions::MakeRelativeTo("/data/a/b/file.txt", "/data/a//"), fs::path("b/file.txt"));
    try {
        Extensions::MakeRelativeTo("/elsewhere/file.txt", "/data");
        FAIL();
    } catch (const KVKit::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "File path must be under parent directory to be made relative");
        EXPECT_EQ(e.ParamName(), "originalFilePath");
    }
    EXPECT_EQ(Extensions::EnsureAbsolute("/abs/file", "/other"), fs::path("/abs/file"));
    EXPECT_EQ(Extensions::EnsureAbsolute("rel/file", "/base///"), fs::path("/base/rel/file"));
    EXPECT_THROW(Extensions::EnsureAbsolute("x", ""), KVKit::ArgumentNullException);
}

TEST(ExtensionsChecks, NamesTheArgument) {
    std::shared_ptr<int> none;
    try {
        Extensions::ThrowIfNull(none, "database");
        FAIL();
    } catch (const KVKit::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "database");
    }
    EXPECT_NO_THROW(Extensions::ThrowIfNull(std::make_shared<int>(1), "x"));
    const char* nullText = nullptr;
    // std::function gives the two lambdas one type, so that they fit in one initializer list.
    for (auto call : {std::function<void()>([&] { Extensions::ThrowIfNullOrEmpty(nullText, "key"); }),
                      std::function<void()>([] { Extensions::ThrowIfNullOrEmpty(std::string(), "key"); })}) {
        try {
            call();
            // Unlike FAIL, this does not return from the test, so the second call is still tried.
            ADD_FAILURE();
        } catch (const KVKit::ArgumentException& e) {
            EXPECT_STREQ(e.what(), "String null or empty: key");
        }
    }
}

TEST(ExtensionsText, ComparisonsFileNamesAndBuilders) {
    EXPECT_TRUE(Extensions::EqualsIgnoreCase("Level_ID", "level_id"));
    EXPECT_FALSE(Extensions::EqualsIgnoreCase("a", "ab"));
    EXPECT_FALSE(Extensions::EqualsOrdinal("a", "A"));
    // The length 8 keeps the zero byte inside the string; without it the text would end after a/b.
    EXPECT_EQ(Extensions::RemoveInvalidFileNameCharacters(std::string("a/b\0c.db", 8)), "abc.db");
    std::string builder = "x=";
    // 1.25 is exact in binary, so this is a true tie, and it is not rounded up.
    EXPECT_EQ(Extensions::AppendFormatInvariant(builder, "{0:0.0}", 1.25), "x=1.2");
    Extensions::Clear(builder);
    EXPECT_TRUE(builder.empty());
}

TEST(ExtensionsCollections, ShuffleKeepsElementsAndEnsureCreatesOnce) {
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    auto shuffled = list;
    Extensions::Shuffle(shuffled);
    // Sorting undoes the shuffle, so a lost or doubled element shows. A changed order is not
    // tested, since a shuffle may give back the original one.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);

    std::map<std::string, int> map;
    int calls = 0;
    Extensions::Ensure(map, std::string("k"), [&] { return ++calls * 10; });
    // A second run of the factory would give 20; 10 is the value stored by the first call.
    EXPECT_EQ(Extensions::Ensure(map, std::string("k"), [&] { return ++calls * 10; }), 10);
    EXPECT_EQ(calls, 1);
}

}  // namespace
