#pragma once

namespace Quintara::Cloud {

// The scenes of the connect, disconnect and save-conflict popups; registering them also makes the
// game's save manager ask its conflicts through the conflict popup.
struct CloudPopupScenes {
    static void RegisterScenes();
};

}  // namespace Quintara::Cloud
