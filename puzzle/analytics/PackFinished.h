#pragma once
#include <memory>
#include <string>

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

// The product-analytics record of a finished package and the package start dates it reads,
// beside the campaigns whose packages it names.
namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

// The package's index in its campaign's main path, else in its extra packages; -1 in neither
// or without a campaign.
int GetPackIndex(const Campaign::PackageResourcesProvider& package);

// "pack_finished": "pack_name", "pack_order", "started_date" (yyyy-MM-dd), "next_pack_name"
// ("null" after the last package), "track_type". Classic and expert campaigns only; an extra
// package only once completed. Registers the next package's start date first.
struct PackFinished {
    // The long preference "Pack{0}StartedDateTime": local date-time ticks of the package's start.
    static constexpr const char* StartedDateTimeKey = "Pack{0}StartedDateTime";

    static void Send(const std::shared_ptr<Campaign::ICampaignProgression>& campaign,
                     const std::shared_ptr<Campaign::PackageResourcesProvider>& package);
    // Stores the current local date-time as the package's start.
    static void RegisterPackStartDate(const Campaign::PackageResourcesProvider& package);
    static std::string StartedDateTimeKeyOf(const std::string& packageId);
};

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
