#pragma once
#include <functional>

namespace Quintara::Shop {

// The full-screen overlay a purchase shows while the store answers, hidden after `timeOut`
// seconds with `useTimeout`. The game's loading locker is hooked in here; without a hook nothing
// is shown.
struct ShopLoadingLocker {
    using ShowHook = std::function<void(bool useTimeout, float timeOut)>;
    using HideHook = std::function<void()>;

    static void Show(bool useTimeout, float timeOut);
    static void Hide();
    // Installs the overlay's calls (null: none).
    static void SetHooks(ShowHook show, HideHook hide);
};

}  // namespace Quintara::Shop
