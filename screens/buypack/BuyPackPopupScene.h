#pragma once

namespace Quintara::BuyPack {

// The buy-pack popup's scene ("popup-buypack"/"PopupBuyPack").
struct BuyPackPopupScene {
    static void RegisterScenes();
};

}  // namespace Quintara::BuyPack
