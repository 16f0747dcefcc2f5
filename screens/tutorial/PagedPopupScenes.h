#pragma once

namespace Quintara::Tutorial {

// The scenes of the paged popups: the classic campaign's how-to pages ("popup-paged-tutorial")
// and the four powerup explanations. Each is a popup scene loaded additively from its own bundle.
class PagedPopupScenes {
public:
    static void RegisterScenes();

    static constexpr float PopupHeight = 1360;
};

}  // namespace Quintara::Tutorial
