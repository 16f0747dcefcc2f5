#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/analytics/IUserPropertyManager.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "framework/remoteconfig/IRemoteConfigSystem.h"
#include "framework/remoteconfig/RemoteConfigSystem.h"
#include "framework/time/KVStopWatch.h"

namespace KVKit {

// The remote-configuration module. Every read yields the remote value merged onto the built-in
// default; no remote source is registered in this edition, so every read yields the default.
// Initialize loads the defaults and reports itself initialised at once (or after a 10-second
// limit when remote sources were registered and none answered).
class KVRemoteConfig : public IKVAppComponent, public IRemoteConfig {
public:
    static constexpr float TimeoutSeconds = 10.0f;
    static constexpr int MaxExperiments = 4;

    // The analytics sink of the experiment user properties; may be null (nothing is sent then).
    explicit KVRemoteConfig(std::shared_ptr<IUserPropertyManager> userProperties = nullptr);
    ~KVRemoteConfig() override;
    KVRemoteConfig(const KVRemoteConfig&) = delete;
    KVRemoteConfig& operator=(const KVRemoteConfig&) = delete;

    // The module held by the framework once it reports itself initialised; null before.
    static KVRemoteConfig* Instance();

    using IRemoteConfig::GetValue;
    std::string GetValue(const std::string& key) override;
    std::string GetRemoteValue(const std::string& key) override;
    // The default of the key, or empty after an error line.
    std::string GetDefaultValue(const std::string& key) const;
    void SetDeveloperMode();

    const RemoteConfigSystem::DefaultValues& DefaultValues() const { return defaultValues; }

    void Initialize() override;
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return initialized; }

    std::vector<std::shared_ptr<IRemoteConfigSystem>> remoteConfigSystems;

private:
    void FinishInitialization(bool timeout);
    void SetExperimentUserProperties();

    std::shared_ptr<IUserPropertyManager> userProperties_;
    RemoteConfigSystem::DefaultValues defaultValues;
    bool initialized = false;
    bool fetchSubscribed_ = false;
    std::shared_ptr<KVStopWatch> timeoutTimer;
};

}  // namespace KVKit
