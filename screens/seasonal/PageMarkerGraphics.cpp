/*
 * Switches a marker between two looks by showing one object and hiding the other; either object
 * may be unset.
 */
#include "screens/seasonal/PageMarkerGraphics.h"

namespace Quintara::SpecialMap {

void PageMarkerGraphics::Enable() {
    if (enabledObject) enabledObject->SetActive(true);
    if (disabledObject) disabledObject->SetActive(false);
}

void PageMarkerGraphics::Disable() {
    if (enabledObject) enabledObject->SetActive(false);
    if (disabledObject) disabledObject->SetActive(true);
}

}  // namespace Quintara::SpecialMap
