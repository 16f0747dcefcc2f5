#pragma once

namespace Quintara::Campaign {

// The campaign a level belongs to; stored by number in the level-progress table.
enum class CampaignType { Classic = 0, Expert = 1, Daily = 2, Surprise = 3, Special = 4, Erased = 5 };

}  // namespace Quintara::Campaign
