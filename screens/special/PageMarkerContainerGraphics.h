#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "screens/special/ScrollerSelectionChangedSignal.h"

namespace Quintara::Special {

class PageMarkerGraphics;

// The row of page markers under the special map's strip: one marker a card, the selected one
// lit; it follows the scroller's selection.
class PageMarkerContainerGraphics : public Engine::Behaviour {
public:
    // Where the markers go; the component's own object when unset.
    Engine::Ref<Engine::GameObject> markerContainer;
    // The template (Engine::Prefabs) of one marker.
    std::string markerTemplate;

    void SetupPageMarkers(int count, int defaultSelection);
    void OnPageSelected(const ScrollerSelectionChangedSignal* signal);

    int CurrentSelection() const { return currentSelection; }
    const std::vector<Engine::Ref<PageMarkerGraphics>>& PageMarkers() const { return pageMarkers; }

protected:
    void OnDestroy() override { selectionSubscription_ = {}; }

private:
    void ShowSelection();

    std::vector<Engine::Ref<PageMarkerGraphics>> pageMarkers;
    int currentSelection = 0;
    Engine::Subscription selectionSubscription_;
};

}  // namespace Quintara::Special
