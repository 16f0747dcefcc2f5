/*
 * Opens the event explanation on a tap, but only between OnEnable, which subscribes, and
 * OnDisable, which drops the subscription.
 */
#include "screens/paged/UITutorialEventButton.h"

#include "screens/paged/PagedPopupOpener.h"
#include "screens/paged/UIEventTutorialPopup.h"

namespace Quintara::Tutorial {

void UITutorialEventButton::OnEnable() { click_ = OnClick(tutorialButton, &UIEventTutorialPopup::Open); }

void UITutorialEventButton::OnDisable() { click_.Unsubscribe(); }

}  // namespace Quintara::Tutorial
