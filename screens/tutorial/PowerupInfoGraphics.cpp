/*
 * Opens a powerup's explanation popup and, once its scene is loaded, pages through it. OpenPopup
 * picks the scene by powerup type; the loaded component then starts on its first page. Next and
 * Previous both go through ShowPage, which moves the index and refreshes the dots and pages
 * together.
 */
#include "screens/tutorial/PowerupInfoGraphics.h"

#include "persistence/dao/PowerupDao.h"
#include "screens/tutorial/PageSelection.h"
#include "screens/tutorial/PagedPopupOpener.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Tutorial {

void PowerupInfoGraphics::OpenPopup(Nonogram::PowerupType powerupType) {
    using Constants::AssetBundleNames;
    using Constants::SceneNames;
    using Nonogram::PowerupType;
    // Recorded before the load is requested, so it stays recorded even if no scene opens.
    Persistence::PowerupDao::PersistPowerupTutorialSeen(powerupType);
    switch (powerupType) {
        case PowerupType::ScatterReveal:
            OpenAdditively(AssetBundleNames::PopupPowerupScatterReveal, SceneNames::PopupPowerupScatterReveal);
            break;
        case PowerupType::RandomLine:
            OpenAdditively(AssetBundleNames::PopupPowerupRandomLine, SceneNames::PopupPowerupRandomLine);
            break;
        case PowerupType::ChooseLine:
            OpenAdditively(AssetBundleNames::PopupPowerupChooseLine, SceneNames::PopupPowerupChooseLine);
            break;
        case PowerupType::ErrorScan:
            OpenAdditively(AssetBundleNames::PopupPowerupErrorScan, SceneNames::PopupPowerupErrorScan);
            break;
    }
}

void PowerupInfoGraphics::OnAwake() {
    pageIndex = 0;
    // A step of 0 keeps the index and just brings the dots and pages in line with it.
    ShowPage(0);
}

void PowerupInfoGraphics::ShowPage(int step) {
    const int count = static_cast<int>(pages.size());
    // With two pages, stepping back from page 0 gives -1, which wraps to 1; with no pages the
    // index stays 0.
    pageIndex = StepPage(pageIndex, step, count);
    // The scene should set a dot per page; one without its dot still shows.
    for (int i = 0; i < static_cast<int>(dots.size()); ++i)
        if (auto* dot = dots[i].Get()) dot->sprite = i == pageIndex ? dotFill : dotEmpty;
    for (int i = 0; i < count; ++i)
        if (auto* page = pages[i].Get()) page->SetActive(i == pageIndex);
}

}  // namespace Quintara::Tutorial
