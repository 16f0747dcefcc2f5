/*
 * Builds a row of markers from a template and keeps at most one of them lit as the selection
 * moves. Setup replaces the old row and lights the default before it subscribes; after that a
 * selection signal only stores its index and repaints the row. The subscription sits in a member
 * that is cleared on destroy, because its callback captures a bare this.
 */
#include "screens/special/PageMarkerContainerGraphics.h"

#include <algorithm>

#include "engine/core/Prefabs.h"
#include "screens/special/PageMarkerGraphics.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Special {

void PageMarkerContainerGraphics::SetupPageMarkers(int count, int defaultSelection) {
    auto* container = markerContainer ? markerContainer.Get() : gameObject();
    count = std::max(0, count);
    pageMarkers.clear();
    // With 5 cards a default of 9 becomes 4. The count check matters: without cards the upper
    // bound would be -1, below the lower one, which std::clamp does not allow.
    currentSelection = count > 0 ? std::clamp(defaultSelection, 0, count - 1) : 0;
    if (container) {
        for (const auto& child : container->children()) Engine::Destroy(child.get());
        for (int i = 0; i < count; ++i)
            if (auto* marker = Engine::Instantiate<PageMarkerGraphics>(markerTemplate, container))
                pageMarkers.emplace_back(marker);
    }
    ShowSelection();
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        selectionSubscription_ = dispatcher->AddScopedListener<ScrollerSelectionChangedSignal>(
            [this](const ScrollerSelectionChangedSignal* signal) { OnPageSelected(signal); });
}

void PageMarkerContainerGraphics::OnPageSelected(const ScrollerSelectionChangedSignal* signal) {
    if (!signal) return;
    currentSelection = signal->SelectedIndex;
    ShowSelection();
}

void PageMarkerContainerGraphics::ShowSelection() {
    for (auto& marker : pageMarkers)
        if (marker) marker->Disable();
    // A signal's index is stored unclamped, so one outside the row leaves every marker unlit.
    if (currentSelection >= 0 && currentSelection < static_cast<int>(pageMarkers.size()) &&
        pageMarkers[static_cast<size_t>(currentSelection)])
        pageMarkers[static_cast<size_t>(currentSelection)]->Enable();
}

}  // namespace Quintara::Special
