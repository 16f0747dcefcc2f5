#pragma once
#include "campaigns/surprise/SurpriseLevelData.h"

namespace Quintara::Campaign {

// One level the erase-mode event may draw: the weekly events share the candidate record.
using ErasedLevelData = SurpriseLevelData;

}  // namespace Quintara::Campaign
