/*
 * Resolves base folders to paths, reads and copies files under them, measures the camera's view,
 * probes the network, and reshapes text and command line arguments. File functions turn a
 * BaseFolder into a folder string, join the relative path to it and go through ReadWhole and
 * WriteWhole, which throw when a file cannot be opened. The packaged-file queries pass through
 * PackagedFile first and report through a callback before they return. The probe's state and the
 * argument list live in function-local statics, so SetCommandLineArgs must run before arguments
 * are looked up.
 */
#include "framework/util/Utils.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/net/CurlLibrary.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "framework/errors/ArgumentException.h"
#include "framework/log/LogManagement.h"
#include "framework/util/Extensions.h"
#include "framework/util/TryParseWithDefault.h"

namespace KVKit {
namespace fs = std::filesystem;
namespace {

// The probe's address and its last answer. The two flags tell "never set" and "never probed" apart
// from an empty address and a false answer.
struct Probe {
    std::string address;
    bool addressSet = false;
    std::chrono::steady_clock::time_point last{};
    bool probed = false;
    bool hasInternetConnection = false;
};

Probe& ProbeState() {
    static Probe probe;
    return probe;
}

std::vector<std::string>& CommandLine() {
    static std::vector<std::string> args;
    return args;
}

std::string ReadWhole(const fs::path& path) {
    // Binary mode keeps the bytes as they are, with no line-ending conversion, so a copy matches
    // its source.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
    // A folder that cannot be created is not reported here; opening the file then fails and throws
    // below.
    std::error_code error;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write " + path.string());
    out << bytes;
}

// The packaged file for filePath, or nothing when the path would leave the packaged folder.
std::optional<fs::path> PackagedFile(std::string_view filePath) {
    // An empty path would otherwise resolve to the packaged folder itself.
    if (filePath.empty()) return std::nullopt;
    const fs::path base = Utils::defaultStreamingAssets();
    const fs::path full = fs::path(Utils::MergePath(base.string(), filePath));
    if (!Extensions::IsUnderDirectory(full, base)) return std::nullopt;
    return full;
}

}  // namespace

std::string Utils::DataPath() { return Engine::Application::PackagedDataPath().string(); }

std::string Utils::defaultStreamingAssets() { return DataPath() + "/StreamingAssets/"; }

std::string Utils::androidStreamingAssets() { return "jar:file://" + DataPath() + "!/assets/"; }

std::string Utils::iosStreamingAssets() { return DataPath() + "/Raw/"; }

Engine::Camera* Utils::camera() { return Engine::Camera::main(); }

Engine::Vector2 Utils::GetCameraExtents() {
    const Engine::Camera* main = camera();
    if (main == nullptr) {
        Engine::Debug::Log("No main camera!");
        return {};
    }
    const float height = static_cast<float>(Engine::Screen::height());
    const float size = main->orthographicSize;
    // With size 5 on a 1920 x 1080 screen this is about (8.89, 5). The height test avoids a
    // division by zero.
    return {height > 0 ? size * static_cast<float>(Engine::Screen::width()) / height : 0.0f, size};
}

// Without a main camera both terms are zero, so the bounds collapse to (0, 0); GetCameraExtents
// does the logging.
Engine::Vector2 Utils::GetCameraBoundsMin() {
    const Engine::Camera* main = camera();
    return (main != nullptr ? main->Position() : Engine::Vector2{}) - GetCameraExtents();
}

Engine::Vector2 Utils::GetCameraBoundsMax() {
    const Engine::Camera* main = camera();
    return (main != nullptr ? main->Position() : Engine::Vector2{}) + GetCameraExtents();
}

// The streaming folder ends in "/" and the data folder does not, so callers join with MergePath or
// CombinePath instead of appending.
std::string Utils::TranslateBaseFolder(BaseFolder baseFolder) {
    switch (baseFolder) {
        case BaseFolder::StreamingAssets:
            return defaultStreamingAssets();
        case BaseFolder::PersistentDataPath:
            return Engine::Application::PersistentDataPath().string();
        case BaseFolder::DataPath:
            return DataPath();
    }
    return {};
}

std::string Utils::MergePath(std::string_view path1, std::string_view path2) {
    // At most one separator goes from each side: "a/" and "/b" give "a/b", but "a//" and "b" keep
    // "a//b". An empty first path gives a rooted "/b".
    if (!path1.empty() && path1.back() == '/') path1.remove_suffix(1);
    if (!path2.empty() && path2.front() == '/') path2.remove_prefix(1);
    std::string merged(path1);
    merged += '/';
    merged += path2;
    return merged;
}

std::string Utils::CombinePath(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    fs::path combined;
    for (const auto& part : paths) combined /= part;
    return combined.string();
}

// Splits on "/" and rejoins all but the last part. "/a/b" splits into "", "a", "b" and gives "/a";
// a trailing slash counts as an empty last part, so "a/b/" gives "a/b".
std::string Utils::GetParentFolder(std::string_view folderPath) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = folderPath.find('/', start);
        parts.push_back(
            folderPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (parts.size() < 2) return {};
    std::string parent;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i > 0) parent += '/';
        parent += parts[i];
    }
    return parent;
}

// create_directory makes one level only, so the parents are created first. The recursion ends at a
// folder that exists or at an empty parent.
void Utils::CreateFolderStructure(const std::string& folderPath) {
    if (folderPath.empty() || fs::exists(folderPath)) return;
    const std::string parent = GetParentFolder(folderPath);
    if (!parent.empty()) CreateFolderStructure(parent);
    fs::create_directory(folderPath);
}

std::string Utils::ReadTextFile(std::string_view relativePath, BaseFolder baseFolder) {
    return ReadWhole(CombinePath({TranslateBaseFolder(baseFolder), std::string(relativePath)}));
}

void Utils::RestoreFileFromDefault(std::string_view fromFile, std::string_view toFile, BaseFolder fromFolder,
                                   BaseFolder toFolder, float /*timeout*/,
                                   const std::function<void()>& OnFinishedLoading) {
    const std::string source = MergePath(TranslateBaseFolder(fromFolder), fromFile);
    const std::string destination = MergePath(TranslateBaseFolder(toFolder), toFile);
    // The source is read completely before the destination is opened, so an unreadable source
    // throws without truncating the existing file. The callback then runs only after the write.
    WriteWhole(destination, ReadWhole(source));
    if (OnFinishedLoading) OnFinishedLoading();
}

std::string Utils::ReadCachedTextFile(std::string_view relativePath, BaseFolder fallbackPath, BaseFolder cachedFolder) {
    const fs::path cached = CombinePath({TranslateBaseFolder(cachedFolder), std::string(relativePath)});
    // Only existence is tested: once a cached copy is there, later changes to the fallback file do
    // not reach it.
    if (!fs::exists(cached)) WriteWhole(cached, ReadWhole(MergePath(TranslateBaseFolder(fallbackPath), relativePath)));
    return ReadWhole(cached);
}

void Utils::isFileInStreamingAssets(std::string_view filePath, const std::function<void(bool)>& callback) {
    auto file = PackagedFile(filePath);
    std::error_code error;
    // The error_code overload makes a failed lookup count as missing instead of throwing.
    const bool exists = file && fs::is_regular_file(*file, error);
    if (callback) callback(exists);
}

void Utils::ReadFileInStreamingAssets(std::string_view filePath, const std::function<void(std::string)>& callback) {
    // Stays empty for a missing file, so the callback cannot tell that from a file with no
    // content.
    std::string text;
    if (auto file = PackagedFile(filePath)) {
        std::error_code error;
        if (fs::is_regular_file(*file, error)) text = ReadWhole(*file);
    }
    if (callback) callback(std::move(text));
}

void Utils::SetConnectivityProbeAddress(std::string address) {
    auto& probe = ProbeState();
    probe.address = std::move(address);
    // Marks even an empty address as chosen, so the environment variable is no longer consulted
    // and probing is switched off.
    probe.addressSet = true;
}

// Clears the answer but keeps the address, so the next check sends a request at once if an address
// is configured.
void Utils::ResetConnectivityProbe() {
    auto& probe = ProbeState();
    probe.probed = false;
    probe.hasInternetConnection = false;
}

bool Utils::CheckInternetConnection() {
    auto& probe = ProbeState();
    const auto now = std::chrono::steady_clock::now();
    // The second counts from the start of the last probe. The probed flag is needed because the
    // initial time stamp is no real probe time.
    if (probe.probed && now - probe.last < std::chrono::seconds(1)) return probe.hasInternetConnection;
    probe.probed = true;
    probe.last = now;
    if (!probe.addressSet) {
        const char* configured = std::getenv("QUINTARA_CONNECTIVITY_PROBE_URL");
        probe.address = configured ? configured : "";
    }
    // Set before the early returns, so a missing address or library is also remembered as false
    // for the next second.
    probe.hasInternetConnection = false;
    if (probe.address.empty()) return false;
    const auto* library = Engine::CurlLibrary::Get();
    if (!library) return false;
    CURL* curl = library->easy_init();
    if (!curl) return false;
    library->easy_setopt(curl, CURLOPT_URL, probe.address.c_str());
    library->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(INTERNET_CONNECTION_TIMEOUT_IN_MS));
    library->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    library->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Discards the body, which curl would otherwise write to standard output. Returning the full
    // size tells curl the data was taken; a different count would abort the transfer.
    library->easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) -> size_t { return size * count; });
    // Stays 0 when the request fails, which is outside the 2xx range. Redirects are not followed
    // by default, so a 301 also gives false.
    long status = 0;
    if (library->easy_perform(curl) == CURLE_OK) library->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    library->easy_cleanup(curl);
    probe.hasInternetConnection = status >= 200 && status <= 299;
    return probe.hasInternetConnection;
}

std::string Utils::ToUpperFirst(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        // The unsigned cast matters because toupper and tolower are undefined for negative char
        // values.
        const unsigned char c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

std::string Utils::ConcatenateAsCamelCase(const std::vector<std::string>& stringArray) {
    if (stringArray.empty()) {
        LogManagement::LogError("", "[KV] [Utils] - ConcatenateAsCameCase: empty stringArray");
        throw ArgumentException("The list of parts is empty", "stringArray");
    }
    std::string out;
    // The first part is lower-cased entirely and later ones go through ToUpperFirst: "USER",
    // "NAME" gives "userName".
    for (unsigned char c : stringArray.front()) out += static_cast<char>(std::tolower(c));
    for (size_t i = 1; i < stringArray.size(); ++i) out += ToUpperFirst(stringArray[i]);
    return out;
}

// "max_HP_value" becomes "maxHpValue". The split yields at least one part, even for "", so the
// empty-list exception cannot arise from here. Doubled underscores give empty parts that add
// nothing.
std::string Utils::SnakeToCamelCase(std::string_view s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t cut = s.find('_', start);
        parts.emplace_back(s.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return ConcatenateAsCamelCase(parts);
}

float Utils::ParseFloatString(std::string_view stringValue, float defaultValue) {
    return TryParseWithDefault::ToSingle(stringValue, defaultValue);
}

void Utils::SetCommandLineArgs(std::vector<std::string> args) { CommandLine() = std::move(args); }

std::string Utils::GetCmdArg(std::string_view name, std::string defaultValue) {
    const auto& args = CommandLine();
    for (size_t i = 0; i < args.size(); ++i) Engine::Debug::Log("args[" + std::to_string(i) + "] " + args[i]);
    // The first match decides, and the next argument is returned whatever it looks like. A name in
    // last place has no value, so it is logged and gives the default, like an absent one.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == name) {
            if (i + 1 < args.size()) return args[i + 1];
            break;
        }
    LogManagement::LogError("", "Error getting cmd arg " + std::string(name));
    return defaultValue;
}

bool Utils::GetCmdFlag(std::string_view name) {
    for (const auto& arg : CommandLine())
        if (arg == name) return true;
    return false;
}

}  // namespace KVKit
