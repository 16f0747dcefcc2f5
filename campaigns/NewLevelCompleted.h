#pragma once
#include <string>

#include "persistence/dao/CampaignType.h"
#include "startup/signals/Signal.h"

namespace Quintara::Campaign {

// A level of a map campaign completed for the first time.
class NewLevelCompleted : public GameSignals::Signal {
public:
    std::string LevelId;
    std::string PackageId;
    CampaignType Type = CampaignType::Classic;
};

}  // namespace Quintara::Campaign
