// The two event explanations only open: their scenes do the rest.
#include "screens/paged/PagedPopupOpener.h"
#include "screens/paged/UIErasedLevelTutorialPopup.h"
#include "screens/paged/UIEventTutorialPopup.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Tutorial {

void UIErasedLevelTutorialPopup::Open() {
    OpenAdditively(Constants::AssetBundleNames::PopupTutorialErasedLevel,
                   Constants::SceneNames::PopupTutorialErasedLevel);
}

void UIEventTutorialPopup::Open() {
    OpenAdditively(Constants::AssetBundleNames::PopupTutorialEvent, Constants::SceneNames::PopupTutorialEvent);
}

}  // namespace Quintara::Tutorial
