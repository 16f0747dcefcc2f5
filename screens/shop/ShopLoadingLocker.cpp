/*
 * Passes the overlay's calls on to two hooks that live in function-local statics, shared by the
 * whole program. Until SetHooks fills them, and for a hook it leaves empty, a call does nothing.
 */
#include "screens/shop/ShopLoadingLocker.h"

#include <utility>

namespace Quintara::Shop {

namespace {
ShopLoadingLocker::ShowHook& ShowCall() {
    static ShopLoadingLocker::ShowHook hook;
    return hook;
}
ShopLoadingLocker::HideHook& HideCall() {
    static ShopLoadingLocker::HideHook hook;
    return hook;
}
}  // namespace

void ShopLoadingLocker::Show(bool useTimeout, float timeOut) {
    if (ShowCall()) ShowCall()(useTimeout, timeOut);
}

void ShopLoadingLocker::Hide() {
    if (HideCall()) HideCall()();
}

void ShopLoadingLocker::SetHooks(ShowHook show, HideHook hide) {
    ShowCall() = std::move(show);
    HideCall() = std::move(hide);
}

}  // namespace Quintara::Shop
