#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quintara::Content {

// One campaign's configuration, read from its campaign bundle ("CampaignConfig/<id>.json").
class CampaignConfig {
public:
    std::string Id;
    // The main path, in unlock order.
    std::vector<std::string> CampaignPackageIds;
    // Packages off the main path (shown as extra or VIP packages).
    std::vector<std::string> ExtraPackageIds;
    std::int32_t ProgressionVersion = 1;

    // The same id and copies of both id lists; the copy's ProgressionVersion is the default.
    std::shared_ptr<CampaignConfig> Clone() const;

    // Reads the JSON record; throws ContentParseError when it is not a campaign configuration or
    // names a package that is not a safe name.
    static std::shared_ptr<CampaignConfig> Parse(std::string_view json);
};

}  // namespace Quintara::Content
