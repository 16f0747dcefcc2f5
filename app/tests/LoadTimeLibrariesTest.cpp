// The libraries the game's binary maps before main() runs. A start that does not need a library
// would still pay for mapping and relocating it and its dependencies, and keep them resident:
// some are loaded when first used, and some the game does not use at all.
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

TEST(LoadTimeLibrariesTest, LibrariesAStartDoesNotNeedAreNotMapped) {
    const std::string listed = LoadTimeLibraries();
    // The list is real: the window and the database are needed by every start.
    ASSERT_NE(listed.find("libSDL2-2.0.so"), std::string::npos) << listed;
    ASSERT_NE(listed.find("libsqlite3.so"), std::string::npos) << listed;
    struct Case {
        const char* library;
        const char* instead;
    };
    for (const Case& c : {Case{"libcurl.so", "it is loaded with the first HTTP request"},
                          Case{"libcrypto.so", "TLS comes with libcurl"},
                          Case{"libSDL2_mixer", "the engine mixes its sounds itself over SDL's audio"},
                          Case{"libzip.so", "bundles are read with zlib; libzip writes them in the content build"}}) {
        EXPECT_EQ(listed.find(c.library), std::string::npos)
            << c.library << " is mapped at start-up, but " << c.instead << ":\n"
            << listed;
    }
}

}  // namespace
