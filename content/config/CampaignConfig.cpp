/*
 * Builds a campaign configuration from JSON text or from an existing configuration. Id is the one
 * field a record must have; both package lists may be absent and then stay empty.
 */
#include "content/config/CampaignConfig.h"

#include <nlohmann/json.hpp>

#include "content/config/ConfigJson.h"
#include "content/config/ContentNames.h"
#include "content/config/ContentParseError.h"

namespace Quintara::Content {

std::shared_ptr<CampaignConfig> CampaignConfig::Clone() const {
    auto copy = std::make_shared<CampaignConfig>();
    copy->Id = Id;
    copy->CampaignPackageIds = CampaignPackageIds;
    copy->ExtraPackageIds = ExtraPackageIds;
    return copy;
}

std::shared_ptr<CampaignConfig> CampaignConfig::Parse(std::string_view json) {
    const auto object = ConfigJson::ParseObject(json, "the campaign configuration");
    auto config = std::make_shared<CampaignConfig>();
    config->Id = ConfigJson::RequiredString(object, "Id");
    // NameList refuses the whole record when one package name in it is unusable, so no partly
    // filled configuration is returned.
    config->CampaignPackageIds = ConfigJson::NameList(object, "CampaignPackageIds");
    config->ExtraPackageIds = ConfigJson::NameList(object, "ExtraPackageIds");
    config->ProgressionVersion = ConfigJson::OptionalInt(object, "ProgressionVersion", 1);
    return config;
}

}  // namespace Quintara::Content
