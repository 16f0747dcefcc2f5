/*
 * Checks that a TempDir deletes its folder and the file in it at the end of its scope.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/testsupport/TempDir.h"

TEST(TempDir, IsRemovedWithItsContents) {
    std::filesystem::path kept;
    {
        Engine::Testing::TempDir dir;
        kept = dir.Path();
        std::ofstream(dir / "file.txt") << "x";
        ASSERT_TRUE(std::filesystem::exists(kept / "file.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}
