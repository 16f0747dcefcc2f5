/*
 * Maps extensionless resource paths to files under one root folder and reads their text. Resolve
 * checks the path and tries the extensions, and Exists and LoadText build on it; LoadAllTexts
 * lists a folder and loads each name through LoadText. The root override is shared by all callers
 * and guarded by a mutex.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/assets/BundleReader.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {
std::mutex gRootMutex;
std::filesystem::path gRoot;
}  // namespace

std::filesystem::path Resources::Root() {
    {
        // The path is returned as a copy made under the lock, so a concurrent SetRoot cannot
        // change it while a caller uses it.
        std::lock_guard lock(gRootMutex);
        if (!gRoot.empty()) return gRoot;
    }
    return Application::PackagedDataPath() / "resources";
}

void Resources::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(gRootMutex);
    gRoot = std::move(root);
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) {
    if (!BundleReader::IsSafeEntryName(path)) {
        Debug::LogError("[Resources] Refused resource path '" + std::string(path) + "'");
        return std::nullopt;
    }
    const std::filesystem::path root = Root();
    // The order decides ties: with both "cfg.json" and "cfg.txt" present, "cfg" gives the JSON
    // file.
    for (const char* ext : {".json", ".txt", ".bytes"}) {
        // The extension is appended, not replaced, so "a.b" looks for "a.b.json".
        std::filesystem::path file = root / (std::string(path) + ext);
        std::error_code ec;
        // With the error code overload, a missing or inaccessible file counts as not found instead
        // of throwing.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::ResolvePicture(std::string_view path) {
    if (!BundleReader::IsSafeEntryName(path)) {
        Debug::LogError("[Resources] Refused resource path '" + std::string(path) + "'");
        return std::nullopt;
    }
    std::filesystem::path file = Root() / (std::string(path) + ".png");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) { return Resolve(path).has_value(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a failed open as well as a failed read. An empty file marks only `text` as failed,
    // so it loads as an empty string.
    if (!in) {
        Debug::LogError("[Resources] Cannot read '" + file->string() + "'");
        return std::nullopt;
    }
    return text.str();
}

std::vector<std::pair<std::string, std::string>> Resources::LoadAllTexts(std::string_view folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path directory = Root() / folder;
    std::vector<std::string> names;
    if (fs::is_directory(directory, ec))
        for (const auto& entry : fs::directory_iterator(directory, ec))
            if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
                names.push_back(entry.path().stem().string());
    // The directory listing comes in no specified order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& name : names) {
        std::string path = std::string(folder) + "/" + name;
        // Resolve tries ".json" first, so the name leads back to the file that was listed.
        if (auto text = LoadText(path)) texts.emplace_back(std::move(path), std::move(*text));
    }
    return texts;
}

}  // namespace Engine
