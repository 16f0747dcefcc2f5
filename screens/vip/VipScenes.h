#pragma once
#include "startup/services/DisposableService.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Vip {

class UIPackVipOfferButton;
class VipOfferLifetimeHudButton;

// The VIP popups' scenes: the VIP purchase popup ("popup-vip"/"PopupVip"), the four themed offer
// popups, the lifetime offer popup and the pack-VIP offer popup; and the pack-VIP offer's service.
struct VipScenes {
    static void RegisterScenes();
    // The pack-VIP offer button (with its countdown) under parent at its place, hidden until an
    // offer runs.
    static UIPackVipOfferButton& BuildPackVipOfferButton(Engine::GameObject& parent);
    // The map's hub button of the lifetime VIP offer with its countdown, hidden (the map shows it
    // while the offer runs, in the daily reward's place).
    static VipOfferLifetimeHudButton& BuildLifetimeOfferHudButton(Engine::GameObject& parent);
    // The pack-VIP offer service over the game database, the VIP service and the signal dispatcher
    // of GameServices, registered as Economy::Vip::IPackVipOfferService. This build authors no pack-VIP bundles:
    // its configuration holds none.
    static Services::DisposableService RegisterPackVipOfferService();
};

}  // namespace Quintara::Vip
