#pragma once

namespace Quintara::Map {

// The expert purchase popup's scene ("popup-expert-purchase"/"PopupExpertPurchase").
struct ExpertPurchasePopupScene {
    static void RegisterScenes();
};

}  // namespace Quintara::Map
