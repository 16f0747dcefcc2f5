#pragma once

namespace Quintara::Popups {

// The scenes the loading indicator and the start-up screen open: the full-screen transition
// between screens (with the game user's id), the overlay above the current screen while an
// action runs, and the content-download prompt.
class LoadingScenes {
public:
    // The overlay lies over the popups (100) and under the purchase cover (1000).
    static constexpr int OverlaySortingOrder = 900;

    static void RegisterScenes();
};

}  // namespace Quintara::Popups
