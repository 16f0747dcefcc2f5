// The libraries the game's binary maps before main() runs. Some are loaded only when they are
// first used, because a start that does not need them would otherwise pay for mapping and
// relocating them and their dependencies, and keep them resident: this keeps them off the list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What the dynamic loader would map for the binary, one line per library (it lists them and
// exits without running the program).
std::string LoadTimeLibraries() {
    const std::string command = std::string("LD_TRACE_LOADED_OBJECTS=1 '") + QUINTARA_GAME_BINARY + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string listed;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) listed += buffer;
    ::pclose(pipe);
    return listed;
}

TEST(LoadTimeLibrariesTest, LibrariesLoadedOnFirstUseAreNotMappedAtStart) {
    const std::string listed = LoadTimeLibraries();
    // The list is real: the window and the database are needed by every start.
    ASSERT_NE(listed.find("libSDL2-2.0.so"), std::string::npos) << listed;
    ASSERT_NE(listed.find("libsqlite3.so"), std::string::npos) << listed;
    struct Case {
        const char* library;
        const char* loadedWhen;
    };
    for (const Case& c :
         {Case{"libcurl.so", "with the first HTTP request"}, Case{"libSDL2_mixer", "when a sound output opens"}}) {
        EXPECT_EQ(listed.find(c.library), std::string::npos)
            << c.library << " is to be loaded " << c.loadedWhen << ", not at start-up:\n"
            << listed;
    }
}

}  // namespace
