/*
 * Lays cards side by side in a container and slides that container to show the selected one. The
 * scroller control owns the selection and the offset, which is counted in cards, not in pixels;
 * each Update turns it into a position and switches far cards off.
 */
#include "screens/special/SpecialCampaignScroller.h"

#include <cmath>

#include "screens/special/SpecialCampaignBlock.h"

namespace Quintara::Special {

SpecialCampaignScroller::SpecialCampaignScroller(Engine::GameObject* scrollContainer)
    : scrollerControl(std::make_unique<ScrollerControl>(scrollContainer)) {
    scrollerControl->SetScrollerState(ScrollerStateName::Released);
}

void SpecialCampaignScroller::AddBlock(SpecialCampaignBlock& block) {
    // The old count is the new card's index: the third card gets 2 and stands at twice BlockWidth.
    // Both counts grow together.
    const int index = scrollerControl->BlockCount();
    campaignBlocks.emplace_back(&block);
    scrollerControl->SetBlockCount(index + 1);
    block.SetIndex(index);
    if (auto* object = block.gameObject())
        object->rectTransform.anchoredPosition = {scrollerControl->BlockWidth() * static_cast<float>(index), 0};
}

void SpecialCampaignScroller::SetSelection(int index) {
    scrollerControl->SetSelectedIndex(index);
    // Read back from the control, so the offset matches the selection it actually holds.
    scrollerControl->Offset = static_cast<float>(scrollerControl->SelectedIndex());
}

void SpecialCampaignScroller::ScrollToSelection(int index) {
    // The offset is left alone, so Update has a distance to ease over.
    scrollerControl->SetScrollerState(ScrollerStateName::Released);
    scrollerControl->SetSelectedIndex(index);
}

SpecialCampaignBlock* SpecialCampaignScroller::GetBlockAt(int index) const {
    if (index < 0 || index >= BlockCount()) return nullptr;
    // Also null when the card at this place has been destroyed.
    return campaignBlocks[static_cast<size_t>(index)].Get();
}

void SpecialCampaignScroller::Update(float deltaTime) {
    scrollerControl->Update(deltaTime);
    auto* strip = scrollerControl->ScrollContainer();
    if (!strip) return;
    strip->rectTransform.anchoredPosition = {-(scrollerControl->BlockWidth() * scrollerControl->Offset), 0};
    int i = 0;
    for (const auto& child : strip->children()) {
        if (child->IsDestroyRequested()) continue;
        // At offset 2 cards 1, 2 and 3 are active; at 2.5 only 2 and 3 are, as a distance of
        // exactly 1.5 is too far. Children about to be destroyed take no number.
        const bool near = std::abs(static_cast<float>(i) - scrollerControl->Offset) < 1.5f;
        if (child->activeSelf() != near) child->SetActive(near);
        ++i;
    }
}

}  // namespace Quintara::Special
