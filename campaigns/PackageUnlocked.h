#pragma once
#include <string>

#include "persistence/dao/CampaignType.h"
#include "startup/signals/Signal.h"

namespace Quintara::Campaign {

// A map campaign's path package whose completion moved the unlock index on: PackageId is the
// package just found complete.
class PackageUnlocked : public GameSignals::Signal {
public:
    std::string PackageId;
    CampaignType Type = CampaignType::Classic;
};

}  // namespace Quintara::Campaign
