/*
 * Opens the surprise level's tutorial and drives its pages. Start wires the three buttons and
 * draws the first view; Next and Prev move the index, then call UpdateView, which derives the
 * visible page and buttons from it.
 */
#include "screens/tutorial/UISurpriseLevelTutorialPopup.h"

#include "screens/tutorial/PageSelection.h"
#include "screens/tutorial/PagedPopupOpener.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Tutorial {

void UISurpriseLevelTutorialPopup::Open() {
    OpenAdditively(Constants::AssetBundleNames::PopupTutorialSurpriseLevel,
                   Constants::SceneNames::PopupTutorialSurpriseLevel);
}

void UISurpriseLevelTutorialPopup::Start() {
    Engine::Ref<UISurpriseLevelTutorialPopup> self(this);
    nextClick_ = OnClick(nextButton, [self] {
        if (self) self->Next();
    });
    prevClick_ = OnClick(prevButton, [self] {
        if (self) self->Prev();
    });
    closeClick_ = OnClick(closeButton, [self] {
        if (self) self->ClosePopup();
    });
    // Applies the starting page to the scene, whichever pages and buttons it had active.
    UpdateView();
}

void UISurpriseLevelTutorialPopup::Next() {
    // StepPage would wrap from the last page to the first, but the next button is hidden there, so
    // only a direct call can wrap.
    currentPage = StepPage(currentPage, 1, static_cast<int>(contents.size()));
    UpdateView();
}

void UISurpriseLevelTutorialPopup::Prev() {
    currentPage = StepPage(currentPage, -1, static_cast<int>(contents.size()));
    UpdateView();
}

void UISurpriseLevelTutorialPopup::UpdateView() {
    const int count = static_cast<int>(contents.size());
    for (int i = 0; i < count; ++i)
        if (auto* page = contents[i].Get()) page->SetActive(i == currentPage);
    const bool first = currentPage == 0;
    // A single page is both first and last, so just the close button shows; the same holds for an
    // empty list.
    const bool last = currentPage >= count - 1;
    if (prevButton) prevButton->gameObject()->SetActive(!first);
    if (nextButton) nextButton->gameObject()->SetActive(!last);
    if (closeButton) closeButton->gameObject()->SetActive(last);
}

}  // namespace Quintara::Tutorial
