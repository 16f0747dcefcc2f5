/*
 * Makes a uniquely named folder and deletes it again with the object.
 */
#include "engine/testsupport/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine::Testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quintara-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace Engine::Testing
