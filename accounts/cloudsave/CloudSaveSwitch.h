#pragma once

namespace Quintara::Accounts {

// This edition has no social login, so cloud save stays off. The switch QUINTARA_CLOUD_SAVE = "1"
// (environment or settings file, for developers and tests) enables the cloud-save services at
// creation and lets the game's social login report a finished login, so that a real login against
// a backend (the loopback stand-in) syncs and uploads.
struct CloudSaveSwitch {
    static constexpr const char* SettingName = "QUINTARA_CLOUD_SAVE";
    static bool IsOn();
};

}  // namespace Quintara::Accounts
