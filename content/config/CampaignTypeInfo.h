#pragma once
#include <map>
#include <string>

#include "persistence/dao/CampaignType.h"

namespace Quintara::Content {

// Display names of the campaign types, as the loading-time events report them. Erased has none.
class CampaignTypeInfo {
public:
    static inline const std::map<Campaign::CampaignType, std::string> Names = {
        {Campaign::CampaignType::Classic, "Classic"}, {Campaign::CampaignType::Expert, "Expert"},
        {Campaign::CampaignType::Daily, "Daily"},     {Campaign::CampaignType::Surprise, "Surprise"},
        {Campaign::CampaignType::Special, "Special"},
    };
};

}  // namespace Quintara::Content
