/*
 * Answers questions about the running game (its folders, language, version and device identifier)
 * and carries out requests to open an address or quit. Everything is kept in one process-wide
 * Facts object: options come in through Configure, while the paths and the identifier are worked
 * out on first request and reused until Configure clears them. Without a machine id, the
 * identifier depends on the persistent data folder. Nothing here takes a lock, so calls from
 * several threads need their own ordering.
 */
#include "engine/core/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/OwnedFile.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sha256.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

// The optional paths and deviceId are caches, where empty means not worked out yet. Configure
// clears those but leaves reachability and urlOpener alone.
struct Facts {
    ApplicationOptions options;
    std::optional<fs::path> persistent;
    std::optional<fs::path> packaged;
    std::optional<std::string> deviceId;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::function<bool(const std::string&)> urlOpener;
};

// Built on first use, so it also works when called while other static objects are still being set
// up.
Facts& State() {
    static Facts facts;
    return facts;
}

// An unset variable and an empty one both give "", so callers treat them alike.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking each character as unsigned char matters: passing a negative char to tolower is
    // undefined.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Only picks the path and creates nothing. An empty option or variable falls through to the next
// choice, and with none left it throws.
fs::path ResolvePersistent() {
    const Facts& facts = State();
    if (facts.options.dataDir && !facts.options.dataDir->empty()) return *facts.options.dataDir;
    if (std::string v = Env("QUINTARA_DATA_DIR"); !v.empty()) return v;
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (std::string v = Env("XDG_DATA_HOME"); !v.empty() && fs::path(v).is_absolute()) return fs::path(v) / "quintara";
    if (std::string home = Env("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / "quintara";
    throw std::runtime_error("no folder for the game's data: set HOME, XDG_DATA_HOME or QUINTARA_DATA_DIR");
}

// The language part and the region part of a locale name ("pt_BR.UTF-8@euro" -> "pt", "BR").
std::pair<std::string, std::string> SplitLocale(std::string_view locale) {
    const size_t cut = locale.find_first_of(".@");
    // Without an encoding or modifier, cut is npos and substr takes the whole name; the same holds
    // below for a name without a region, so "de" gives "de" and "".
    std::string_view base = locale.substr(0, cut);
    const size_t sep = base.find_first_of("_-");
    std::string language = Lower(base.substr(0, sep));
    std::string region;
    if (sep != std::string_view::npos) {
        region = std::string(base.substr(sep + 1));
        std::transform(region.begin(), region.end(), region.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
    }
    return {language, region};
}

// LC_ALL overrides the message category, which overrides LANG, as POSIX orders them. The result is
// empty when none is set.
std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (std::string v = Env(name); !v.empty()) return v;
    return {};
}

// Accepts either case, so callers pass the text through Lower before using it.
bool IsHex32(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Reads just the first line of each file. A file that is missing or does not hold 32 hex digits
// passes the search on to the next path, and "" means neither was usable.
std::string ReadMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string line;
        if (in && std::getline(in, line)) {
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
            if (IsHex32(line)) return Lower(line);
        }
    }
    return {};
}

std::string RandomHex32() {
    std::random_device device;
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    // The low four bits pick one digit: 0x2b & 15 is 11, which gives 'b'. Thirty-two digits make
    // 128 bits in the form IsHex32 accepts.
    for (int i = 0; i < 32; ++i) out.push_back(kDigits[device() & 15]);
    return out;
}

}  // namespace

// Clearing the caches ends the life of the paths inside them, so a reference returned earlier by
// PersistentDataPath() or PackagedDataPath() must not be held across this call.
void Application::Configure(const ApplicationOptions& options) {
    Facts& facts = State();
    facts.options = options;
    facts.persistent.reset();
    facts.packaged.reset();
    facts.deviceId.reset();
    PlayerPrefs::Unload();
}

// The path is cached only once the folder is known to exist, so after a failure the next call
// tries again from the start.
const fs::path& Application::PersistentDataPath() {
    Facts& facts = State();
    if (facts.persistent) return *facts.persistent;
    fs::path path;
    try {
        path = ResolvePersistent();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[Application] ") + e.what());
        throw;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    // The second test catches a path that exists but is something other than a folder.
    if (ec || !fs::is_directory(path)) {
        const std::string reason = ec ? ec.message() : "it is not a folder";
        const std::string message = "cannot create the data folder \"" + path.string() + "\": " + reason;
        Debug::LogError("[Application] " + message);
        throw std::runtime_error(message);
    }
    facts.persistent = path;
    return *facts.persistent;
}

const fs::path& Application::PackagedDataPath() {
    Facts& facts = State();
    if (facts.packaged) return *facts.packaged;
    if (facts.options.packagedDataDir && !facts.options.packagedDataDir->empty()) {
        facts.packaged = *facts.options.packagedDataDir;
    } else {
        std::error_code ec;
        // On Linux this link names the running binary, so /opt/game/app gives /opt/game/assets. If
        // it cannot be read, the current folder takes its place.
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        facts.packaged = (ec ? fs::current_path(ec) : exe.parent_path()) / "assets";
    }
    return *facts.packaged;
}

fs::path Application::PackagedContentPath(const fs::path& relative) {
    fs::path packaged = PackagedDataPath() / relative;
    std::error_code ec;
    // With an error code passed in, a missing or unreadable folder simply counts as absent instead
    // of throwing. Nothing is cached, so a folder that appears later is found by the next call.
    if (fs::is_directory(packaged, ec)) return packaged;
    if (const auto& builtDir = State().options.builtContentDir; builtDir && !builtDir->empty()) {
        fs::path built = *builtDir / relative;
        if (fs::is_directory(built, ec)) return built;
    }
    return packaged;
}

std::optional<fs::path> Application::GeneratedAudioPath() {
    const auto& generated = State().options.generatedAudioDir;
    // An empty path counts as not configured.
    if (generated && !generated->empty()) return generated;
    return std::nullopt;
}

std::string Application::Version() {
    const auto& version = State().options.version;
    return version && !version->empty() ? *version : "0.1.0";
}

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    auto [language, region] = SplitLocale(locale);
    // "C.UTF-8" arrives here as "c", since SplitLocale has dropped the encoding and lowered the
    // case.
    if (language == "c" || language == "posix") return SystemLanguage::English;
    // The region decides the script: "zh_TW" is traditional, "zh_SG" simplified, and a bare "zh"
    // or another region stays general. SplitLocale raised the region's case, so "zh_tw" matches
    // too.
    if (language == "zh") {
        if (region == "TW" || region == "HK" || region == "MO") return SystemLanguage::ChineseTraditional;
        if (region == "CN" || region == "SG") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    // Codes must be in lower case to match. Several can share one language: "iw" and "in" are
    // older codes for Hebrew and Indonesian, and "nb", "nn" and "no" all give Norwegian.
    static const Entry kTable[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
        {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
        {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    };
    for (const Entry& e : kTable)
        if (language == e.code) return e.language;
    return SystemLanguage::Unknown;
}

std::string Application::LanguageCodeFromLocale(std::string_view locale) {
    auto [language, region] = SplitLocale(locale);
    if (language == "c" || language == "posix") return "en";
    // Any two letters pass, even when the table above lacks them: "cy" gives "cy" here but Unknown
    // from LanguageFromLocale. A three-letter code such as "fil" gives "".
    const bool twoLetters = language.size() == 2 && std::all_of(language.begin(), language.end(),
                                                                [](unsigned char c) { return std::isalpha(c); });
    return twoLetters ? language : std::string();
}

// With no locale variable set, the name is empty and the result is Unknown, not English.
SystemLanguage Application::GetSystemLanguage() { return LanguageFromLocale(SystemLocale()); }

std::string Application::SystemLanguageCode() { return LanguageCodeFromLocale(SystemLocale()); }

std::string_view Application::LanguageName(SystemLanguage language) {
    // Indexed by the enum's value, so the order must match SystemLanguage exactly; a new language
    // has to go into both at the same position.
    static constexpr std::string_view kNames[] = {
        "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
        "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
        "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
        "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
        "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
        "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Unknown"};
    const auto index = static_cast<size_t>(language);
    // A value outside the enum's range gives "Unknown" instead of reading past the table.
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

NetworkReachability Application::InternetReachability() { return State().reachability; }

void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

std::string Application::DeviceIdentifierFromMachineId(std::string_view machineId) {
    // Keyed by the machine id, over our identifier: another app's hash of the same id differs,
    // and the id cannot be read back from ours.
    const Sha256::Digest digest = Sha256::Hmac(machineId, Identifier());
    // Keeps the first 16 bytes of the digest as 32 hex digits, the same shape as the random
    // identifier.
    return Sha256::Hex(digest).substr(0, 32);
}

// Tries the cached value, then the machine id, then the kept file. Standard exceptions in the file
// step, including a data folder that cannot be created, are logged and not passed on, so the
// caller still gets an identifier.
std::string Application::DeviceUniqueIdentifier() {
    Facts& facts = State();
    if (facts.deviceId) return *facts.deviceId;
    if (std::string machineId = ReadMachineId(); !machineId.empty()) {
        facts.deviceId = DeviceIdentifierFromMachineId(machineId);
        return *facts.deviceId;
    }
    // No machine id: a random identifier, kept so that it stays the same across runs (a file that
    // cannot be read is left alone, a damaged one kept aside).
    std::string id;
    try {
        const fs::path file = PersistentDataPath() / "device-id";
        const OwnedFile::ReadResult kept = OwnedFile::Read(file, 4096);
        std::string line = kept.bytes.substr(0, kept.bytes.find('\n'));
        if (kept.status == OwnedFile::ReadStatus::Read && IsHex32(line)) {
            facts.deviceId = Lower(line);
            return *facts.deviceId;
        }
        // Made before any writing, so that an exception further on can still use it.
        id = RandomHex32();
        std::string error;
        // The order of this chain protects the old file. A refused read writes nothing; a damaged
        // file must first be moved aside by KeepAside, inside the condition; only when that
        // succeeds, or when there was no file to read, does the last branch write the new
        // identifier.
        if (kept.status == OwnedFile::ReadStatus::Refused) {
            Debug::LogWarning("[Application] cannot read the device identifier in " + file.string() + ": " +
                              kept.reason + "; it is left as it is and this run uses a new one");
        } else if (kept.status == OwnedFile::ReadStatus::Read && !OwnedFile::KeepAside(file, error)) {
            Debug::LogWarning("[Application] the device identifier in " + file.string() +
                              " is damaged and cannot be kept aside (" + error + "); this run uses a new one");
        } else if (!OwnedFile::WriteAtomically(file, id + "\n", error)) {
            Debug::LogWarning("[Application] cannot keep the device identifier in " + file.string() + ": " + error);
        }
    } catch (const std::exception& e) {
        // Still empty when the exception came before an identifier was made, for example from
        // PersistentDataPath().
        if (id.empty()) id = RandomHex32();
        Debug::LogWarning(std::string("[Application] device identifier not kept: ") + e.what());
    }
    // Cached even when it could not be saved, so it stays the same for the rest of this run.
    facts.deviceId = id;
    return id;
}

// The checks run before the opener is chosen, so a replaced opener sees only addresses that passed
// them.
bool Application::OpenURL(std::string_view url) {
    // Logs the reason but not the address itself.
    const auto refuse = [&](const char* why) {
        Debug::LogWarning("[Application] OpenURL refused (" + std::string(why) + ")");
        return false;
    };
    if (url.empty()) return refuse("empty address");
    // Covers the space and all ASCII control characters. Bytes from 0x80 up pass, because unsigned
    // char keeps them from looking negative.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return refuse("spaces or control characters");
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return refuse("no scheme");
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        if (url.substr(colon, 3) != "://" || url.size() <= colon + 3) return refuse("no host");
    } else if (scheme == "mailto") {
        // "mailto:" alone has its colon at 6 and a size of 7, and is refused.
        if (url.size() <= colon + 1) return refuse("no address");
    } else {
        return refuse("scheme not allowed");
    }
    // The view need not end in a null character, which SDL's C interface requires.
    const std::string address(url);
    Facts& facts = State();
    if (facts.urlOpener) return facts.urlOpener(address);
    // SDL returns 0 on success and -1 on failure.
    return SDL_OpenURL(address.c_str()) == 0;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

void Application::Quit() {
    if (Runtime* runtime = Runtime::Current())
        runtime->RequestQuit();
    else
        Debug::LogWarning("[Application] Quit without a frame loop");
}

}  // namespace Engine
