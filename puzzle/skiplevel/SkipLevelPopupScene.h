#pragma once

namespace Quintara::Nonogram {

// The skip-level popup's scene ("popup-skip-level"/"PopupSkipLevel"); registering it also makes
// it the popup the skip-level controller's automatic offer opens.
class SkipLevelPopupScene {
public:
    static void RegisterScenes();
};

}  // namespace Quintara::Nonogram
