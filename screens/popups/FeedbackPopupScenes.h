#pragma once

namespace Quintara::Popups {

// The scenes of the purchase-success and VIP coins popups, in the game's look.
class FeedbackPopupScenes {
public:
    static void RegisterScenes();
};

}  // namespace Quintara::Popups
