/*
 * Reads the support settings from remote config at start and shows or hides the support group by
 * them. A tap on the button's email action passes the outcome of opening it to the toast helper.
 */
#include "screens/support/UserSupportButtonGraphics.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "screens/popups/ToastMessage.h"
#include "screens/support/UserSupportTools.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Support {

void UserSupportButtonGraphics::OpenSupportEmail() {
    Popups::ToastMessage::SayWhenNotOpened(UserSupportTools::GoToEmailSupport());
}

void UserSupportButtonGraphics::InitializeRemoteConfig() {
    try {
        if (auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>())
            userSupportRemoteConfig =
                remote->GetValue<UserSupportRemoteConfig>(Constants::RemoteConfigKeys::UserSupportRemoteConfig);
    } catch (const std::exception&) {
        // A value that cannot be read is treated like an absent one, so Start hides the group and
        // the exception goes no further.
        userSupportRemoteConfig.reset();
    }
}

void UserSupportButtonGraphics::Start() {
    // Must come first, since the group's visibility below depends on the settings loaded here.
    InitializeRemoteConfig();
    if (auto* group = UserSupportGroup.Get())
        group->SetActive(userSupportRemoteConfig && userSupportRemoteConfig->IsEnabled);
}

}  // namespace Quintara::Support
