#pragma once

namespace Quintara::Shop {

// The shop popup's scene ("popup-shop", "PopupShop") in the game's look.
class ShopPopupScenes {
public:
    ShopPopupScenes() = delete;
    // Registers the scene with the engine's scene registry.
    static void RegisterScenes();
};

}  // namespace Quintara::Shop
