/*
 * Keeps the map's crown and star counters in step with the player's progress. Both components fill
 * their labels on Awake and again on each NewLevelCompleted signal. They read the current totals
 * afresh instead of counting signals, so a repeated signal cannot make a number drift.
 */
#include "screens/map/CrownHolderGraphics.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "campaigns/CampaignLib.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/NewLevelCompleted.h"
#include "engine/ui/Text.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Map {

using ServiceLocator::GameServices;

void CrownHolderGraphics::Awake() {
    SetupTexts();
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        listener_ = dispatcher->AddScopedListener<Campaign::NewLevelCompleted>(
            [this](const Campaign::NewLevelCompleted*) { SetupTexts(); });
}

void CrownHolderGraphics::SetupTexts() {
    if (auto* text = currentCrownsText.Get()) text->text = std::to_string(Campaign::CampaignLib::GetCurrentCrowns());
    if (auto* text = totalCrownsText.Get()) text->text = std::to_string(Campaign::CampaignLib::GetTotalCrowns());
}

// Changes the label only, not the stored crowns: with 5 won it shows 4, and with none it stays at
// 0 instead of -1. The next SetupTexts, called directly or by a level signal, puts the full number
// back.
void CrownHolderGraphics::HoldBackOneCrown() {
    if (auto* text = currentCrownsText.Get())
        text->text = std::to_string(std::max(0, Campaign::CampaignLib::GetCurrentCrowns() - 1));
}

void StarHolderGraphics::Awake() {
    // The type has to be set before Awake, since the progression is chosen here once. An
    // unsupported type throws before the label is filled or the listener added.
    if (type == Campaign::CampaignType::Classic)
        campaignProgression = GameServices::GetService<Campaign::IClassicCampaignProgression>();
    else if (type == Campaign::CampaignType::Expert)
        campaignProgression = GameServices::GetService<Campaign::IExpertCampaignProgression>();
    else
        throw std::logic_error("StarHolderGraphics supports the classic and the expert campaign only");
    SetupTexts();
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        listener_ = dispatcher->AddScopedListener<Campaign::NewLevelCompleted>(
            [this](const Campaign::NewLevelCompleted*) { SetupTexts(); });
}

void StarHolderGraphics::SetupTexts() {
    // Without a registered progression the counter reads 0.
    if (auto* text = currentStarsText.Get())
        text->text = std::to_string(campaignProgression ? campaignProgression->CurrentStars() : 0);
}

}  // namespace Quintara::Map
