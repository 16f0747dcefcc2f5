/*
 * Decides whether a store offer can be sold now. The constructor turns the configured day and
 * duration into a start and an end instant and takes the campaign's availability once; the later
 * queries compare those instants with Now and look up products and the bought state afresh. The
 * campaign is held weakly, so an offer can outlive it, and WasBought then falls back to the
 * database.
 */
#include "campaigns/special/SpecialCampaignPackageOffer.h"

#include <cmath>
#include <ctime>
#include <utility>

#include "campaigns/PackReleaseDateRemoteConfig.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "economy/KVShop.h"
#include "economy/store/IShop.h"
#include "engine/core/Debug.h"
#include "persistence/sql/DatabaseUtils.h"

namespace Quintara::Campaign {

namespace {

using Clock = SpecialCampaignPackageOffer::Clock;

std::function<Clock::time_point()>& NowHook() {
    static std::function<Clock::time_point()> now;
    return now;
}

// 00:00 on the local clock of the day `days` whole days after the date, plus the fraction of a
// day: days are counted on the wall clock, so a change of summer time does not move the end.
std::optional<Clock::time_point> LocalMidnightPlus(const KVKit::DateTime& date, double days) {
    // NaN and infinity stop here, and the bound below stops huge values, because converting a
    // double outside the range of int is undefined behaviour.
    if (!std::isfinite(days)) return std::nullopt;
    // With 2.5 days from the 10th, wholeDays is 2, tm_mday becomes 12 and the half day left adds
    // 43200 seconds: noon on the 12th when the clocks do not change that day.
    const double wholeDays = std::floor(days);
    if (std::abs(wholeDays) > 1e6) return std::nullopt;
    std::tm parts{};
    parts.tm_year = date.Year - 1900;
    parts.tm_mon = date.Month - 1;
    // The day may run past the end of the month; mktime normalizes it, so January 31 plus 3 days
    // is January 34, that is February 3.
    parts.tm_mday = date.Day + static_cast<int>(wholeDays);
    // A negative value makes mktime work out whether summer time applies on that day; a fixed 0
    // would move midnight by an hour in summer.
    parts.tm_isdst = -1;
    const std::time_t at = std::mktime(&parts);
    if (at == static_cast<std::time_t>(-1)) return std::nullopt;
    const auto fraction =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>((days - wholeDays) * 24.0 * 3600.0));
    return Clock::from_time_t(at) + fraction;
}

}  // namespace

SpecialCampaignPackageOffer::SpecialCampaignPackageOffer(
    std::shared_ptr<const ISpecialCampaignProgression> campaignProgression, PackageOfferConfig offerConfig)
    : campaign_(campaignProgression), config_(std::move(offerConfig)) {
    if (auto date = PackReleaseDateRemoteConfig::ParseDate(config_.OfferStart)) {
        startTime_ = LocalMidnightPlus(*date, 0);
        endTime_ = LocalMidnightPlus(*date, config_.OfferDuration);
    }
    // Both instants are kept or neither: a duration that gives no end also drops the start, so
    // HasStarted stays false.
    if (!startTime_ || !endTime_) {
        startTime_.reset();
        endTime_.reset();
        Engine::Debug::LogWarning("[SpecialCampaignPackageOffer] The offer of \"" + config_.PackageId +
                                  "\" starts on \"" + config_.OfferStart +
                                  "\", which is not a day (yyyy-MM-dd): no offer");
    }
    // A null campaign forces the offer off as well.
    forceUnavailability_ = !(campaignProgression && campaignProgression->IsAvailable());
}

void SpecialCampaignPackageOffer::SetNowForTesting(std::function<Clock::time_point()> now) {
    NowHook() = std::move(now);
}

Clock::time_point SpecialCampaignPackageOffer::Now() { return NowHook() ? NowHook()() : Clock::now(); }

std::shared_ptr<Economy::KVProductProtected> SpecialCampaignPackageOffer::ProductAsVip() const {
    auto shop = Economy::KVShop::Shop();
    return shop ? shop->GetProduct(config_.PackageProductIdVip) : nullptr;
}

std::shared_ptr<Economy::KVProductProtected> SpecialCampaignPackageOffer::ProductAsNonVip() const {
    auto shop = Economy::KVShop::Shop();
    return shop ? shop->GetProduct(config_.PackageProductId) : nullptr;
}

std::shared_ptr<const Content::PackageConfig> SpecialCampaignPackageOffer::SpecialPackageConfig() const {
    auto campaign = campaign_.lock();
    if (!campaign) return nullptr;
    auto provider = campaign->GetPackageResourcesProvider(config_.PackageId);
    return provider ? provider->PackageConfig() : nullptr;
}

// The result is not clamped: it turns negative once the end has passed.
Clock::duration SpecialCampaignPackageOffer::RemainingTime() const {
    return endTime_ ? *endTime_ - Now() : Clock::duration::zero();
}

bool SpecialCampaignPackageOffer::HasStarted() const { return startTime_ && Now() >= *startTime_; }

// Without an end this is false, so such an offer is ruled out by HasStarted and not by expiry. At
// the exact end instant the offer is not yet expired, though RemainingTime is zero.
bool SpecialCampaignPackageOffer::IsExpired() const { return endTime_ && Now() > *endTime_; }

// The campaign's own provider is asked first; the database row serves when the campaign is gone or
// has no provider for the package. No database or no row counts as not bought.
bool SpecialCampaignPackageOffer::WasBought() const {
    if (auto campaign = campaign_.lock()) {
        if (auto provider = campaign->GetPackageResourcesProvider(config_.PackageId))
            return provider->PackProgressDao().Bought;
    }
    auto database = Persistence::DatabaseUtils::LocateDatabase();
    if (!database) return false;
    auto row = database->GetObjectOrDefault<Persistence::PackProgressDao>("Id", config_.PackageId);
    return row && row->Bought;
}

KVKit::DateTime SpecialCampaignPackageOffer::StartDate() const {
    return startTime_ ? KVKit::DateTime::FromTimePoint(*startTime_, KVKit::DateTimeKind::Local) : KVKit::DateTime{};
}

bool SpecialCampaignPackageOffer::IsAvailable() const {
    // The two flags come first, so a disabled or forced-off offer costs no lookup of the bought
    // state.
    return IsEnabled() && !forceUnavailability_ && !WasBought() && HasStarted() && !IsExpired();
}

}  // namespace Quintara::Campaign
