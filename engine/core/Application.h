#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class RuntimePlatform { LinuxPlayer };

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What main() learned from the command line; empty fields keep the defaults.
struct ApplicationOptions {
    std::optional<std::filesystem::path> dataDir;          // the --data-dir value
    std::optional<std::filesystem::path> packagedDataDir;  // where the packaged assets are
    std::optional<std::string> version;                    // the build's version text
    // What the content build made outside the packaged data, for a game run from the build tree;
    // each is searched after its packaged counterpart.
    std::optional<std::filesystem::path> builtContentDir;    // content folders such as "bundles"
    std::optional<std::filesystem::path> generatedAudioDir;  // sound clips
};

// Facts about the running application.
class Application {
public:
    // Sets the options and forgets every fact worked out before (also the loaded preferences).
    static void Configure(const ApplicationOptions& options);

    // Where the game writes its data: the --data-dir option, else $QUINTARA_DATA_DIR, else
    // $XDG_DATA_HOME/quintara, else ~/.local/share/quintara. Created when missing; throws
    // std::runtime_error naming the folder when that fails.
    static const std::filesystem::path& PersistentDataPath();
    // The packaged data: the configured folder, else assets/ beside the executable.
    static const std::filesystem::path& PackagedDataPath();
    // A folder of packaged content, e.g. "bundles": the one under PackagedDataPath() when it is
    // there, else the one under the configured built-content folder (so a game run from the build
    // tree finds its built bundles), else the one under PackagedDataPath() all the same.
    static std::filesystem::path PackagedContentPath(const std::filesystem::path& relative);
    // The configured folder of generated sound clips, if any.
    static std::optional<std::filesystem::path> GeneratedAudioPath();

    static std::string Identifier() { return "com.kvstudio.quintara"; }
    // The configured version, else "0.1.0".
    static std::string Version();
    static RuntimePlatform Platform() { return RuntimePlatform::LinuxPlayer; }
    static std::string PlatformName() { return "Linux"; }

    // From the first set of LC_ALL, LC_MESSAGES and LANG ("de_DE.UTF-8" is German).
    static SystemLanguage GetSystemLanguage();
    // The two-letter code of the system language ("de"), "en" for the C locale, "" when unknown.
    static std::string SystemLanguageCode();
    static std::string_view LanguageName(SystemLanguage language);
    // Parses a locale name such as "pt_BR.UTF-8" or "zh_TW".
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    static std::string LanguageCodeFromLocale(std::string_view locale);

    // A stand-in for the device's network state; reachable unless set otherwise.
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // A stable identifier for this machine: an app-specific hash of /etc/machine-id (never the raw
    // value). Without a machine id, a random one kept in the persistent data folder.
    static std::string DeviceUniqueIdentifier();
    // The hash itself, for a given machine id.
    static std::string DeviceIdentifierFromMachineId(std::string_view machineId);

    // Opens an http, https or mailto address with the desktop's handler (no shell involved).
    // Other schemes and malformed addresses are refused (logged) and false is returned.
    static bool OpenURL(std::string_view url);
    // Tests replace the opener to see what would be opened; null restores the real one.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // Ends the frame loop at the end of the frame; OnApplicationQuit is delivered first.
    static void Quit();
};

}  // namespace Engine
