#pragma once

namespace Quintara::Settings {

// The settings popup's scene ("settings", "Settings") and the consent popup's
// ("privacy-policy-gdpr", "PopupPrivacyPolicyGDPR").
struct SettingsScenes {
    static void RegisterScenes();
};

}  // namespace Quintara::Settings
