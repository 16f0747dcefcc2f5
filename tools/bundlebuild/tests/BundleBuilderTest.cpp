/*
 * Runs the bundle packer on small folders written to a temporary directory. The first test builds
 * the same sources twice and reads the result back to check bytes and asset order. The second
 * takes a table of failing inputs and checks both the message and what remains in the output
 * folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/BundleReader.h"
#include "engine/testsupport/TempDir.h"
#include "tools/bundlebuild/BundleBuilder.h"

namespace {

namespace fs = std::filesystem;
using Quintara::BundleBuild::BundleBuilder;

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // next step reads it.
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(BundleBuilderTest, PacksEveryFileInPathOrderWithTheSameBytesEveryTime) {
    Engine::Testing::TempDir dir;
    WriteFile(dir / "src" / "b.json", R"({"$type":"TrackedCondition","Id":"B"})");
    WriteFile(dir / "src" / "a" / "c.txt", "text");
    std::string error;
    // The output folder does not exist yet; Build has to create both "out" and "first".
    ASSERT_TRUE(BundleBuilder::Build(dir / "src", dir / "out" / "first" / "bundle", error)) << error;

    // A later run over files touched since gives the same bytes.
    fs::last_write_time(dir / "src" / "b.json", fs::file_time_type::clock::now() + std::chrono::hours(5));
    ASSERT_TRUE(BundleBuilder::Build(dir / "src", dir / "out" / "second" / "bundle", error)) << error;
    const std::string bytes = ReadFile(dir / "out" / "first" / "bundle");
    EXPECT_EQ(bytes, ReadFile(dir / "out" / "second" / "bundle"));

    Engine::BundleContents contents;
    // Build does not hand out the checksum it got from the writer, so the read is given 0 here.
    ASSERT_TRUE(Engine::BundleReader::Read(bytes, 0, contents, error)) << error;
    std::vector<std::string> paths;
    for (const auto& asset : contents.assets) paths.push_back(asset->path());
    // "b.json" was written first, yet "a/c.txt" leads: the order comes from the relative paths,
    // not from the time of creation.
    EXPECT_EQ(paths, (std::vector<std::string>{"a/c.txt", "b.json"}));
    EXPECT_FALSE(fs::exists(dir / "out" / "first" / "bundle.partial"));
}

TEST(BundleBuilderTest, AFailedBuildLeavesNoBundleBehind) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // under the source folder
        bool makeSource;
        const char* bundleName;
        const char* errorPart;
    };
    // The rows stop Build at different steps. The bad name and the folder in the way fail before
    // the older bundle is removed, the two source faults after that, and the malformed record only
    // when the packed file is read back.
    const std::vector<Case> cases = {
        {"missing folder", {}, false, "bundle", "is not a folder"},
        {"no files", {}, true, "bundle", "holds no files"},
        {"malformed record", {{"ok.json", "{}"}, {"bad.json", "{\"Id\":"}}, true, "bundle", "does not load"},
        {"unusable bundle name", {{"ok.json", "{}"}}, true, "..", "bundle name"},
        {"a folder in the way", {{"ok.json", "{}"}}, true, "in-the-way", "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::TempDir dir;
        // Creates "src" together with a subfolder, so the "no files" row shows that folders alone
        // do not count as content.
        if (c.makeSource) fs::create_directories(dir / "src" / "empty-subfolder");
        for (const auto& [path, text] : c.files) WriteFile(dir / "src" / path, text);
        const fs::path bundle = dir / "out" / c.bundleName;
        // Written in each case, so a failing build has something stale to remove or, for another
        // target name, to leave alone.
        WriteFile(dir / "out" / "bundle", "an older build");
        fs::create_directories(dir / "out" / "in-the-way");  // empty: a plain remove would take it

        std::string error;
        EXPECT_FALSE(BundleBuilder::Build(dir / "src", bundle, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // An older bundle of that name is gone; an unusable name touches nothing.
        EXPECT_EQ(fs::exists(dir / "out" / "bundle"), bundle.filename() != "bundle");
        // The malformed record is the row that gets as far as writing a partial file, which Build
        // must then delete.
        EXPECT_FALSE(fs::exists(dir / "out" / "bundle.partial"));
        EXPECT_TRUE(fs::is_directory(dir / "out" / "in-the-way"));
    }
}

}  // namespace
