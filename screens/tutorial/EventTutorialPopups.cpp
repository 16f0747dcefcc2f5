// The two event explanations only open: their scenes do the rest.
#include "screens/tutorial/PagedPopupOpener.h"
#include "screens/tutorial/UIErasedLevelTutorialPopup.h"
#include "screens/tutorial/UIEventTutorialPopup.h"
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
