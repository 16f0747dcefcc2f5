/*
 * Answers configuration reads by laying a remote text over the built-in default, or by returning
 * the default alone when the remote text is empty. Initialize has to run first, because it fills
 * the map that reads look in. It then ends start-up at once when no source is registered, or else
 * when a source finishes fetching or the time limit passes. These routes all meet in
 * FinishInitialization, which acts once: it sends the experiment properties through the normal
 * read path, then sets the flag.
 */
#include "framework/remoteconfig/KVRemoteConfig.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "framework/app/KVApp.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "framework/log/KVDebug.h"
#include "framework/remoteconfig/RemoteConfigFallbackStrategy.h"
#include "framework/time/KVTimer.h"
#include "framework/util/Extensions.h"

namespace KVKit {

void LogMissingRemoteConfigRecord(const std::string& key, const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the message carries the raw type name instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    KVDebug::Assert(false,
                    "Cant get key " + key + " on " + (status == 0 && name ? name.get() : type.name()) + " type!");
}

KVRemoteConfig::KVRemoteConfig(std::shared_ptr<IUserPropertyManager> userProperties)
    : userProperties_(std::move(userProperties)) {}

KVRemoteConfig::~KVRemoteConfig() {
    // The time limit's callback refers to this object.
    if (timeoutTimer && timeoutTimer->IsRunning()) timeoutTimer->Stop();
}

KVRemoteConfig* KVRemoteConfig::Instance() { return KVApp::IsInitialized() ? KVApp::RemoteConfigHandler() : nullptr; }

void KVRemoteConfig::Initialize() {
    // The time limit only matters while remote sources are awaited; once initialised its
    // callback changes nothing.
    if (timeoutTimer && timeoutTimer->IsRunning()) timeoutTimer->Stop();
    // Without a current lifecycle manager no timer is started, so waiting for remote sources then
    // has no time limit.
    if (KVAppLifecycleManager::Current())
        timeoutTimer = KVTimer::RunWithDelay(
            TimeoutSeconds, [this] { FinishInitialization(true); }, 1);
    defaultValues = RemoteConfigSystem::GetDefaultValues();
    for (const auto& error : RemoteConfigSystem::LoadErrors())
        Extensions::LogError(this, "Built-in defaults could not be read: " + error);
    if (remoteConfigSystems.empty()) {
        FinishInitialization(false);
        return;
    }
    for (const auto& system : remoteConfigSystems) {
        // Subscribing comes before the source's own Initialize, so a fetch that ends inside that
        // call is still noticed. A restart skips it, or each completion would run the handler
        // twice.
        if (!fetchSubscribed_) system->OnCompleteFetch.Subscribe([this] { FinishInitialization(false); });
        system->Initialize();
    }
    fetchSubscribed_ = true;
}

void KVRemoteConfig::FinishInitialization(bool timeout) {
    // Shutdown leaves the flag set, so a restart or a late timer stops here and the experiments
    // are not sent again.
    if (initialized) return;
    Extensions::Log(this, std::string("Fetch Completed. Timeout: ") + (timeout ? "True" : "False") + ".");
    if (timeout) Extensions::LogWarning(this, "[KVRemoteConfig] Timeout, move on.");
    SetExperimentUserProperties();
    initialized = true;
    Extensions::Log(this, "Initialized: True");
}

// The experiment numbers must be set without gaps, starting at 1: the first unset one ends the
// loop and later ones are not read.
void KVRemoteConfig::SetExperimentUserProperties() {
    for (int n = 1; n <= MaxExperiments; ++n) {
        const std::string key = "experiment_" + std::to_string(n);
        const std::string value = GetValue(key);
        if (value.empty() || value == "empty") break;
        if (userProperties_) userProperties_->SetUserProperty(key, value);
    }
}

std::string KVRemoteConfig::GetValue(const std::string& key) {
    const auto found = defaultValues.find(key);
    const std::string fallback = found == defaultValues.end() ? std::string() : found->second;
    const std::string remote = GetRemoteValue(key);
    // Complement gives nothing when neither text parses, and the caller then gets an empty string.
    if (!remote.empty()) return RemoteConfigFallbackStrategy::Complement(remote, fallback).value_or("");
    Extensions::Log(this, key + " key not found in remote falling back to default");
    if (!fallback.empty()) return fallback;
    Extensions::LogError(this, key + " key not found in default values!");
    return {};
}

std::string KVRemoteConfig::GetRemoteValue(const std::string&) { return {}; }

std::string KVRemoteConfig::GetDefaultValue(const std::string& key) const {
    const auto found = defaultValues.find(key);
    if (found != defaultValues.end()) return found->second;
    Extensions::LogError(this, key + " key not found in default values!");
    return {};
}

void KVRemoteConfig::SetDeveloperMode() {
    for (const auto& system : remoteConfigSystems) system->SetDeveloperMode();
}

}  // namespace KVKit
