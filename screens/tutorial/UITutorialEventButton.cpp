/*
 * Subscribes the tutorial button's click on enable and drops it on disable, so the popup opens
 * only in between.
 */
#include "screens/tutorial/UITutorialEventButton.h"

#include "screens/tutorial/PagedPopupOpener.h"
#include "screens/tutorial/UIEventTutorialPopup.h"

namespace Quintara::Tutorial {

void UITutorialEventButton::OnEnable() { click_ = OnClick(tutorialButton, &UIEventTutorialPopup::Open); }

void UITutorialEventButton::OnDisable() { click_.Unsubscribe(); }

}  // namespace Quintara::Tutorial
