#pragma once
#include <string>

#include "platform/HostedBackendApp.h"

namespace KVKit {

// The run-time settings (KVSettings) that say where the two backends are and which projects the
// hosted backend's apps speak for. Values are never logged.
class BackendSettings {
public:
    // The hosted backend's base address (HTTPS only); empty or another scheme: no hosted backend,
    // and every sign-in fails at once with a clear error.
    static constexpr const char* HostedBackendUrlSetting = "QUINTARA_HOSTED_BACKEND_URL";
    // A PEM file of the authorities trusted for both backends instead of the system store. One that
    // is there but not read under the rule of Engine::OwnedFile (a FIFO, a folder, a device, a file
    // that may not be read) is refused with a warning, and the system store is used.
    static constexpr const char* CaFileSetting = "QUINTARA_BACKEND_CA_FILE";
    // The game's own project: the hosted backend's default app.
    static constexpr const char* GameAppIdSetting = "QUINTARA_GAME_APP_ID";
    static constexpr const char* GameApiKeySetting = "QUINTARA_GAME_API_KEY";
    static constexpr const char* GameProjectIdSetting = "QUINTARA_GAME_PROJECT_ID";

    // The folder under the persistent data folder where the client keeps its signed-in users.
    static constexpr const char* StateFolderName = "hosted-backend";

    static std::string CaFile();
    static Platform::HostedBackendOptions GameAppOptions();
    // The cross-app project's options of one of its four apps: development or production,
    // Android or iOS. Read from "QUINTARA_CROSSAPP_<DEV|PROD>_<ANDROID|IOS>_<APP_ID|API_KEY|PROJECT_ID>";
    // an unset value is empty.
    static Platform::HostedBackendOptions CrossAppOptions(bool development, bool android);
    // The name of one of those twelve settings ("QUINTARA_CROSSAPP_DEV_ANDROID_API_KEY" ...).
    static std::string CrossAppSetting(bool development, bool android, const char* value);

    // Points the hosted backend's client at the configured address, authorities and the state
    // folder of the persistent data folder, and gives the default app the game project's options.
    // A set address that is not HTTPS is dropped with a warning naming the setting.
    static void ApplyHostedBackendSettings();
};

}  // namespace KVKit
