/*
 * Switches a marker between its two looks by activating one object and deactivating the other; an
 * unset object is skipped.
 */
#include "screens/special/PageMarkerGraphics.h"

namespace Quintara::Special {

void PageMarkerGraphics::Enable() {
    if (enabledObject) enabledObject->SetActive(true);
    if (disabledObject) disabledObject->SetActive(false);
}

void PageMarkerGraphics::Disable() {
    if (enabledObject) enabledObject->SetActive(false);
    if (disabledObject) disabledObject->SetActive(true);
}

}  // namespace Quintara::Special
