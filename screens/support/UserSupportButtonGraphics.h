#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "screens/support/UserSupportRemoteConfig.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Support {

// The support button group of a screen: shown on the screen's first frame when the remote
// configuration enables support, hidden otherwise (also when the record cannot be read); the
// button opens the support mail.
class UserSupportButtonGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> UserSupportGroup;
    std::optional<UserSupportRemoteConfig> userSupportRemoteConfig;

    void OpenSupportEmail();
    // Reads the record from the remote-configuration service; a failure leaves it unread.
    void InitializeRemoteConfig();

protected:
    void Start() override;
};

}  // namespace Quintara::Support
