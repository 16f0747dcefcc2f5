/*
 * Implements the non-template helpers for argument checks, text, paths and coded log messages;
 * they keep no state between calls. The containment test and the relative path both reduce their
 * inputs to absolute, normalised components, so they agree on what lies inside a directory. Bad
 * arguments are reported by exceptions that name the parameter.
 */
#include "framework/util/Extensions.h"

#include <algorithm>
#include <cctype>

#include "framework/errors/ArgumentException.h"

namespace KVKit {
namespace {

namespace fs = std::filesystem;

// Relative paths start from the current directory. Normalisation is purely textual: ".." is folded
// away without resolving symbolic links, and the path need not exist.
fs::path FullPath(const fs::path& path) { return fs::absolute(path).lexically_normal(); }

// Normalised components without the empty one a trailing separator leaves.
std::vector<fs::path> Components(const fs::path& path) {
    std::vector<fs::path> parts;
    for (const auto& part : path)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

void Extensions::ThrowIfNullOrEmpty(const char* argument, const std::string& argumentName) {
    if (!argument || !*argument) throw ArgumentException("String null or empty: " + argumentName);
}

void Extensions::ThrowIfNullOrEmpty(std::string_view argument, const std::string& argumentName) {
    if (argument.empty()) throw ArgumentException("String null or empty: " + argumentName);
}

bool Extensions::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads b for the full length of a. The unsigned
    // char parameters keep bytes above 127 within the range toupper accepts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

std::string Extensions::RemoveInvalidFileNameCharacters(std::string_view fileName) {
    std::string out;
    out.reserve(fileName.size());
    for (char c : fileName)
        if (c != '/' && c != '\0') out += c;
    return out;
}

bool Extensions::IsUnderDirectory(const fs::path& filePath, const fs::path& directoryPath) {
    if (filePath.empty()) throw ArgumentNullException("filePath");
    if (directoryPath.empty()) throw ArgumentNullException("directoryPath");
    auto file = Components(FullPath(filePath));
    auto directory = Components(FullPath(directoryPath));
    // Guards the comparison below, which would otherwise read past the end of file. Equal paths
    // pass, so a directory counts as being under itself.
    if (directory.size() > file.size()) return false;
    return std::equal(directory.begin(), directory.end(), file.begin());
}

fs::path Extensions::MakeRelativeTo(const fs::path& originalFilePath, const fs::path& parentDirectory) {
    if (originalFilePath.empty()) throw ArgumentNullException("originalFilePath");
    if (parentDirectory.empty()) throw ArgumentNullException("parentDirectory");
    if (!IsUnderDirectory(originalFilePath, parentDirectory))
        throw ArgumentException("File path must be under parent directory to be made relative", "originalFilePath");
    auto file = Components(FullPath(originalFilePath));
    auto directory = Components(FullPath(parentDirectory));
    fs::path relative;
    // Skips the components shared with the directory: "/a/b/c.txt" under "/a" gives "b/c.txt", and
    // the directory itself gives an empty path.
    for (size_t i = directory.size(); i < file.size(); ++i) relative /= file[i];
    return relative;
}

fs::path Extensions::EnsureAbsolute(const fs::path& relativeFilePath, const fs::path& defaultParentDirectory) {
    if (relativeFilePath.empty()) throw ArgumentNullException("relativeFilePath");
    if (defaultParentDirectory.empty()) throw ArgumentNullException("parentDirectory");
    if (relativeFilePath.has_root_directory()) return relativeFilePath;
    // Trailing separators are stripped but a lone "/" survives, so "/data//" and "x" join as
    // "/data/x".
    std::string directory = defaultParentDirectory.string();
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    return fs::path(directory) / relativeFilePath;
}

std::string Extensions::CodedMessage(KVStatusCode code, const std::string& message) {
    std::string prefix = code == KVStatusCode::UNDEFINED ? std::string() : TextFormat::Format("Error: {0}.", code);
    // The message is passed as an argument, not as the format, so braces in it are not read as
    // placeholders.
    return TextFormat::Format("{0} {1}", prefix, message);
}

}  // namespace KVKit
