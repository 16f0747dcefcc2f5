#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace KVKit {

enum class StoreName { Google = 0, Apple = 1, Amazon = 2 };
enum class AdsConfigOrigin { Remote = 0, Local = 1, Dummy = 2 };

// A value per backend environment.
struct AmbientSettings {
    std::string Dev;
    std::string Prod;
};

// The configuration of one build, read from the JSON resource "BuildConfig" in the engine's
// resources folder (Engine::Resources::Root(), set at run time). Service keys are not stored in it: its key fields hold
// the names of run-time settings (KVSettings), and the key properties read those settings when asked.
class BuildConfig {
public:
    enum class BuildType { Dev = 0, Prod = 1, Rc = 2 };

    bool isRelease = false;
    std::string buildString;
    std::string buildVersion;
    int versionCode = 0;
    bool debugTools = false;
    bool dummyIap = false;
    AdsConfigOrigin adsConfigOrigin = AdsConfigOrigin::Remote;
    bool assertions = false;
    bool isServerDevEnvironment = false;
    bool debugLogs = false;
    StoreName store = StoreName::Google;
    std::string gameBuildKey;  // setting name
    std::string appStoreId;
    std::string facebookAppId;
    std::vector<std::string> facebookPermissions;
    std::string appsFlyerKey;  // setting name
    std::string iosAppId;
    std::string gcmNumber;
    std::string senderId;
    std::string bundleId;
    std::string gitCommit;
    std::string swrveAppKey;  // setting name
    std::string swrveAppId;
    std::string admobAppIdAndroid;
    std::string admobAppIdIos;
    bool debugStopwatch = false;
    AmbientSettings amplitudeAPIKey;  // setting names per environment

    // The cached configuration; loads it on first use. Throws std::runtime_error when no resource
    // or more than one is found (nothing is cached then, so the next call tries again).
    static const BuildConfig& Get();
    // Forgets the cached configuration (tests, or after the resources folder changed).
    static void ResetCache();
    // Reads one configuration from JSON text; throws std::runtime_error on malformed content.
    static BuildConfig Parse(const std::string& jsonText);

    bool IsRelease() const { return isRelease; }
    const std::string& BuildString() const { return buildString; }
    const std::string& BuildVersion() const { return buildVersion; }
    int VersionCode() const { return versionCode; }
    bool DebugTools() const { return debugTools; }
    bool DummyIAP() const { return dummyIap; }
    AdsConfigOrigin GetAdsConfigOrigin() const { return adsConfigOrigin; }
    bool Assertions() const { return assertions; }
    bool IsServerDevEnvironment() const { return isServerDevEnvironment; }
    bool DebugLogs() const { return debugLogs; }
    StoreName Store() const { return store; }
    const std::string& AppStoreId() const { return appStoreId; }
    const std::string& FacebookAppid() const { return facebookAppId; }
    const std::vector<std::string>& FacebookPermissions() const { return facebookPermissions; }
    const std::string& IosAppId() const { return iosAppId; }
    const std::string& GcmNumber() const { return gcmNumber; }
    const std::string& SenderId() const { return senderId; }
    const std::string& BundleId() const { return bundleId; }
    const std::string& GitCommit() const { return gitCommit; }
    const std::string& SwrveAppId() const { return swrveAppId; }
    const std::string& AdmobAppIdAndroid() const { return admobAppIdAndroid; }
    const std::string& AdmobAppIdIos() const { return admobAppIdIos; }
    bool DebugStopwatch() const { return debugStopwatch; }

    // Service keys, read from the run-time settings named by the fields above; empty when unset.
    std::string GameBuildKey() const;
    std::string AppsFlyerKey() const;
    std::string SwrveAppKey() const;
    // The production key in a release build, the development key otherwise.
    std::string AmplitudeAPIKey() const;

    // "google", "apple" or "amazon".
    std::string StoreString() const;
    // Whether this binary is a development build.
    static bool DebugBuild();
    // The fields as indented JSON, without the four key fields.
    std::string ToString() const;

private:
    static inline std::unique_ptr<BuildConfig> buildConfig_;
};

}  // namespace KVKit
