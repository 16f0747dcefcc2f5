#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "screens/special/ScrollerControl.h"

namespace Quintara::Special {

class SpecialCampaignBlock;

// The special map's strip of cards, BlockWidth apart, with its scroller. The screen calls Update
// every frame. Main thread only.
class SpecialCampaignScroller {
public:
    explicit SpecialCampaignScroller(Engine::GameObject* scrollContainer);

    // Appends the card at the next place on the strip.
    void AddBlock(SpecialCampaignBlock& block);
    // Selects the card and jumps there.
    void SetSelection(int index);
    // Selects the card and eases there.
    void ScrollToSelection(int index);
    // Null for an index off the strip.
    SpecialCampaignBlock* GetBlockAt(int index) const;
    int BlockCount() const { return static_cast<int>(campaignBlocks.size()); }
    int CurrentSelection() const { return scrollerControl->SelectedIndex(); }
    ScrollerControl& Control() { return *scrollerControl; }
    const ScrollerControl& Control() const { return *scrollerControl; }

    // Runs the scroller, places the strip at the offset and keeps only the cards near it active.
    void Update(float deltaTime);

private:
    std::vector<Engine::Ref<SpecialCampaignBlock>> campaignBlocks;
    std::unique_ptr<ScrollerControl> scrollerControl;
};

}  // namespace Quintara::Special
