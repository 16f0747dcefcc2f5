/*
 * Finds the senders' service keys: an unreadable build configuration becomes null and an unset
 * setting an empty string, so a sender tests for absence before it starts its SDK.
 */
#include "analytics/senders/SenderKeys.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVSettings.h"

namespace Quintara::Analytics {

const KVKit::BuildConfig* SenderKeys::Config() {
    try {
        return &KVKit::BuildConfig::Get();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

std::string SenderKeys::Setting(const std::string& settingName) {
    if (settingName.empty()) return {};
    return KVKit::KVSettings::Get(settingName).value_or(std::string());
}

void SenderKeys::WarnOff(bool& warned, const std::string& sender, const std::string& settingName) {
    if (warned) return;
    // The flag belongs to the caller and is set before logging, so later calls return above.
    warned = true;
    Engine::Debug::LogWarning("[" + sender + "] No key in the setting \"" + settingName +
                              "\": the sender stays off and sends nothing.");
}

}  // namespace Quintara::Analytics
