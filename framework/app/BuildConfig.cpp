/*
 * Loads the build configuration from a JSON resource, checks it and caches it for the process. Get
 * finds the one resource file and passes its text to Parse, which fills a BuildConfig field by
 * field. Some fields hold only the name of a setting, and their accessors look the value up in
 * KVSettings.
 */
#include "framework/app/BuildConfig.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "framework/app/KVSettings.h"

namespace KVKit {
namespace {

using nlohmann::json;

// Accepts either the index or the exact name: 1 and "Local" both give the second value, while 3 or
// "local" throws for a list of three. The names must stand in the order of the enum's values,
// which start at 0. A null throws here, whereas Read skips it.
template <class E>
E ReadEnum(const json& value, std::initializer_list<const char*> names, const char* field) {
    if (value.is_number_integer()) {
        auto n = value.get<int>();
        if (n >= 0 && n < static_cast<int>(names.size())) return static_cast<E>(n);
    } else if (value.is_string()) {
        auto text = value.get<std::string>();
        int i = 0;
        for (const char* name : names) {
            if (text == name) return static_cast<E>(i);
            ++i;
        }
    }
    throw std::runtime_error(std::string("BuildConfig: invalid value of ") + field);
}

// An absent or null field leaves the target at its default. A value of the wrong type is reported
// with the field's name instead of the JSON library's own exception.
template <class T>
void Read(const json& object, const char* field, T& target) {
    auto it = object.find(field);
    if (it == object.end() || it->is_null()) return;
    try {
        target = it->get<T>();
    } catch (const json::exception&) {
        throw std::runtime_error(std::string("BuildConfig: invalid value of ") + field);
    }
}

// A setting that does not exist reads as an empty string, so callers cannot tell it from an empty
// one.
std::string ReadSetting(const std::string& settingName) { return KVSettings::Get(settingName).value_or(std::string()); }

// Indexed by the enum's value, so the order here must match the enum and the lists given to
// ReadEnum.
const char* StoreNames[] = {"Google", "Apple", "Amazon"};
const char* OriginNames[] = {"Remote", "Local", "Dummy"};

}  // namespace

BuildConfig BuildConfig::Parse(const std::string& jsonText) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the same error below.
    json root = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) throw std::runtime_error("BuildConfig: the resource is not a JSON object");
    BuildConfig config;
    Read(root, "isRelease", config.isRelease);
    Read(root, "buildString", config.buildString);
    Read(root, "buildVersion", config.buildVersion);
    Read(root, "versionCode", config.versionCode);
    Read(root, "debugTools", config.debugTools);
    Read(root, "dummyIap", config.dummyIap);
    if (root.contains("adsConfigOrigin"))
        config.adsConfigOrigin =
            ReadEnum<AdsConfigOrigin>(root["adsConfigOrigin"], {"Remote", "Local", "Dummy"}, "adsConfigOrigin");
    Read(root, "assertions", config.assertions);
    Read(root, "isServerDevEnvironment", config.isServerDevEnvironment);
    Read(root, "debugLogs", config.debugLogs);
    if (root.contains("store"))
        config.store = ReadEnum<StoreName>(root["store"], {"Google", "Apple", "Amazon"}, "store");
    Read(root, "gameBuildKey", config.gameBuildKey);
    Read(root, "appStoreId", config.appStoreId);
    Read(root, "facebookAppId", config.facebookAppId);
    Read(root, "facebookPermissions", config.facebookPermissions);
    Read(root, "appsFlyerKey", config.appsFlyerKey);
    Read(root, "iosAppId", config.iosAppId);
    Read(root, "gcmNumber", config.gcmNumber);
    Read(root, "senderId", config.senderId);
    Read(root, "bundleId", config.bundleId);
    Read(root, "gitCommit", config.gitCommit);
    Read(root, "swrveAppKey", config.swrveAppKey);
    Read(root, "swrveAppId", config.swrveAppId);
    Read(root, "admobAppIdAndroid", config.admobAppIdAndroid);
    Read(root, "admobAppIdIos", config.admobAppIdIos);
    Read(root, "debugStopwatch", config.debugStopwatch);
    // Anything but an object is passed over, and both key names keep their defaults.
    if (auto it = root.find("amplitudeAPIKey"); it != root.end() && it->is_object()) {
        Read(*it, "Dev", config.amplitudeAPIKey.Dev);
        Read(*it, "Prod", config.amplitudeAPIKey.Prod);
    }
    return config;
}

// Exactly one config may exist: BuildConfig.json together with a single file in the folder already
// makes two and throws. The cache is set only after a successful parse, so a failed call is tried
// anew next time.
const BuildConfig& BuildConfig::Get() {
    if (buildConfig_) return *buildConfig_;
    // The resource "BuildConfig": the file BuildConfig.json, and every .json in a BuildConfig folder.
    std::vector<std::filesystem::path> found;
    std::error_code error;
    const auto root = Engine::Resources::Root();
    if (auto file = Engine::Resources::Resolve("BuildConfig")) found.push_back(*file);
    auto folder = root / "BuildConfig";
    if (std::filesystem::is_directory(folder, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file(error) && entry.path().extension() == ".json") found.push_back(entry.path());
    }
    if (found.empty())
        throw std::runtime_error("Could not find any BuildConfig. Create a config asset at the resources folder.");
    if (found.size() > 1)
        throw std::runtime_error("Multiple BuildConfig files found. Please remove exceeding configs.");
    std::ifstream in(found.front(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    buildConfig_ = std::make_unique<BuildConfig>(Parse(text.str()));
    return *buildConfig_;
}

// Ends the life of the object Get returned, so references to it must not be used afterwards.
void BuildConfig::ResetCache() { buildConfig_.reset(); }

// The field is the setting's name, not the key itself; the same goes for the three accessors
// below. The lookup is made on every call.
std::string BuildConfig::GameBuildKey() const { return ReadSetting(gameBuildKey); }
std::string BuildConfig::AppsFlyerKey() const { return ReadSetting(appsFlyerKey); }
std::string BuildConfig::SwrveAppKey() const { return ReadSetting(swrveAppKey); }
std::string BuildConfig::AmplitudeAPIKey() const {
    return ReadSetting(isRelease ? amplitudeAPIKey.Prod : amplitudeAPIKey.Dev);
}

std::string BuildConfig::StoreString() const {
    // The clamp keeps an out-of-range enum value inside the array: 7 is treated as 2.
    std::string name = StoreNames[std::clamp(static_cast<int>(store), 0, 2)];
    // The unsigned char parameter matters, as std::tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Tells how the code was compiled, independently of the isRelease field in the config.
bool BuildConfig::DebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

// Writes the fields under the names Parse reads, with enums as text. The four entries that name
// key settings, gameBuildKey, appsFlyerKey, swrveAppKey and amplitudeAPIKey, are left out, so
// parsing this output does not restore them.
std::string BuildConfig::ToString() const {
    json out = json::object();
    out["isRelease"] = isRelease;
    out["buildString"] = buildString;
    out["buildVersion"] = buildVersion;
    out["versionCode"] = versionCode;
    out["debugTools"] = debugTools;
    out["dummyIap"] = dummyIap;
    out["adsConfigOrigin"] = OriginNames[std::clamp(static_cast<int>(adsConfigOrigin), 0, 2)];
    out["assertions"] = assertions;
    out["isServerDevEnvironment"] = isServerDevEnvironment;
    out["debugLogs"] = debugLogs;
    out["store"] = StoreNames[std::clamp(static_cast<int>(store), 0, 2)];
    out["appStoreId"] = appStoreId;
    out["facebookAppId"] = facebookAppId;
    out["facebookPermissions"] = facebookPermissions;
    out["iosAppId"] = iosAppId;
    out["gcmNumber"] = gcmNumber;
    out["senderId"] = senderId;
    out["bundleId"] = bundleId;
    out["gitCommit"] = gitCommit;
    out["swrveAppId"] = swrveAppId;
    out["admobAppIdAndroid"] = admobAppIdAndroid;
    out["admobAppIdIos"] = admobAppIdIos;
    out["debugStopwatch"] = debugStopwatch;
    return out.dump(4);
}

}  // namespace KVKit
