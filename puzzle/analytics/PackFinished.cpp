/*
 * Sends the event for a finished package and keeps the start dates it quotes in the player
 * preferences. Finishing one package stores the start of the next, and that value is read back
 * under the same key when the next package is finished in turn. A package without a stored start
 * falls back to another date, so the event still has one to send.
 */
#include "puzzle/analytics/PackFinished.h"

#include <cstdint>
#include <limits>

#include "analytics/KVAnalytics.h"
#include "analytics/senders/AmplitudeAnalytics.h"
#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "content/config/CampaignTypeInfo.h"
#include "framework/util/TextFormat.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "framework/time/DateTimeTicks.h"

namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

namespace {

using Campaign::CampaignType;
using KVKit::DateTimeTicks;

// Returns the first exact match, so a repeated id yields its lowest index; an empty list gives -1.
int IndexIn(const std::vector<std::string>& ids, const std::string& id) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

// The stored start of the package; without a usable one, the install date, else the smallest date.
KVKit::DateTime StartDate(const std::string& packageId) {
    // The smallest value stands for a missing key, so the single test below turns away missing,
    // zero and negative ticks alike.
    const auto ticks = Persistence::KVPlayerPrefs::Get<std::int64_t>(PackFinished::StartedDateTimeKeyOf(packageId),
                                                                     std::numeric_limits<std::int64_t>::min());
    if (ticks > 0) return DateTimeTicks::FromTicks(ticks);
    KVKit::DateTime installed;
    if (Persistence::KVPlayerPrefs::Instance().TryGet(StateAnalyticsKeys::CreationDate, installed)) return installed;
    return KVKit::DateTime{};
}

}  // namespace

int GetPackIndex(const Campaign::PackageResourcesProvider& package) {
    const auto campaign = package.CampaignProgression();
    const auto config = campaign ? campaign->CampaignConfig() : nullptr;
    if (!config) return -1;
    // Both lists count from 0, so the result alone does not tell them apart: with the path Easy,
    // Medium, Hard and the extras Gold, Silver, both Medium and Silver give 1.
    const int index = IndexIn(config->CampaignPackageIds, package.Id);
    return index >= 0 ? index : IndexIn(config->ExtraPackageIds, package.Id);
}

// Reading and writing both build their key here, so they cannot drift apart; the id Hard gives
// PackHardStartedDateTime.
std::string PackFinished::StartedDateTimeKeyOf(const std::string& packageId) {
    return KVKit::TextFormat::Format(StartedDateTimeKey, packageId);
}

void PackFinished::RegisterPackStartDate(const Campaign::PackageResourcesProvider& package) {
    Persistence::KVPlayerPrefs::Set<std::int64_t>(StartedDateTimeKeyOf(package.Id), DateTimeTicks::ToTicks(LocalNow()));
}

void PackFinished::Send(const std::shared_ptr<Campaign::ICampaignProgression>& campaign,
                        const std::shared_ptr<Campaign::PackageResourcesProvider>& package) {
    if (!campaign || !package) return;
    const CampaignType type = campaign->Type();
    if (type != CampaignType::Classic && type != CampaignType::Expert) return;
    if (package->IsVip() && !package->IsCompleted()) return;
    // Classic and expert campaigns are map campaigns.
    const auto map = std::dynamic_pointer_cast<Campaign::IMapCampaignProgression>(campaign);
    // If the cast fails, next stays empty: no start is stored and the event carries an empty next
    // package name.
    const auto next = map ? map->GetNextPackageResourcesProvider(package) : nullptr;
    // This replaces any start stored before, so finishing a package again moves the next package's
    // start to the later time.
    if (next) RegisterPackStartDate(*next);
    KVAnalytics::Instance().SendEvent(
        "pack_finished",
        {KVKit::AnalyticsParameter("pack_name", package->Id),
         KVKit::AnalyticsParameter("pack_order", GetPackIndex(*package)),
         KVKit::AnalyticsParameter("started_date", KVKit::TextFormat::Format("{0:yyyy-MM-dd}", StartDate(package->Id))),
         KVKit::AnalyticsParameter("next_pack_name",
                                   next ? std::optional<std::string>(next->Id) : std::optional<std::string>()),
         KVKit::AnalyticsParameter("track_type", Content::CampaignTypeInfo::Names.at(type))},
        AmplitudeAnalytics::PLATFORM());
}

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
