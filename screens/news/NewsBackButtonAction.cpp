/*
 * Closes the news popup on the back key. The key is released before the popup closes, and active_
 * makes the later release in OnDestroy do nothing when that has already happened.
 */
#include "screens/news/NewsBackButtonAction.h"

#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::News {

void NewsBackButtonAction::Awake() {
    handle_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent([this] { GoToMap(); }, this);
    active_ = true;
}

void NewsBackButtonAction::GoToMap() {
    DeregisterBackKeyEvent();
    if (popup) popup->ClosePopup();
}

void NewsBackButtonAction::DeregisterBackKeyEvent() {
    if (!active_) return;
    active_ = false;
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(handle_);
    handle_ = 0;
}

void NewsBackButtonAction::OnDestroy() { DeregisterBackKeyEvent(); }

}  // namespace Quintara::News
