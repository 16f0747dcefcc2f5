/*
 * Fills the header counter when the component starts; later changes appear only when
 * UpdateLevelsCompletedHolder is called again.
 */
#include "screens/daily/HeaderGraphics.h"

#include <cstdio>

#include "campaigns/daily/IDailyCampaignProgression.h"
#include "engine/ui/Text.h"
#include "startup/services/GameServices.h"

namespace Quintara::Daily {

// Four digits is a minimum width, so 12345 prints in full; two ints of up to 11 characters, the
// slash and the terminator fit in 32.
std::string HeaderGraphics::CounterText(int completed, int total) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%04d", completed, total);
    return text;
}

void HeaderGraphics::UpdateLevelsCompletedHolder() {
    auto daily = ServiceLocator::GameServices::GetService<Campaign::IDailyCampaignProgression>();
    if (!daily) return;
    daily->RefreshCurrentProgression();
    if (levelsCompletedHolderText)
        levelsCompletedHolderText->text = CounterText(daily->GetCompletedLevelsCount(), daily->GetTotalLevelsCount());
}

}  // namespace Quintara::Daily
