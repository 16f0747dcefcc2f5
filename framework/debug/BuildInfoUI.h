#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace KVKit {

class IRemoteConfig;

// A small label with the build string and a remote-configuration test value.
class BuildInfoUI : public Engine::Behaviour {
public:
    static constexpr const char* BUILD_INFO_FORMAT = "{0} | {1}";
    static constexpr const char* REMOTE_KEY = "remoteStringTeste";

    // Where the remote-configuration module is found: by default the framework's, once it is
    // initialised (null before).
    static inline std::function<IRemoteConfig*()> RemoteConfigSource;

    bool VerboseMode = true;
    float VerboseTimeout = 5;  // seconds, unscaled
    std::string text;          // the label

    void SetVerboseMode(bool flag);
    void TimeOutVerbose() { SetVerboseMode(false); }
    // Empty while no remote-configuration module exists, else "<build string> | <remote value>".
    static std::string GetVersionText();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine VerboseTimer();
    void Draw();
    int panelToken_ = 0;
};

}  // namespace KVKit
