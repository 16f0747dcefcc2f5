/*
 * Stores the local midnight of the last collection and counts 86400 seconds from it to the next
 * one. Initialize has to run before GiveReward can pay, because RewardAmount stays 0 until the
 * amount source has answered. Callers gate GiveReward themselves through GetRemainingSeconds or
 * IsAvailable.
 */
#include "economy/vip/VipDailyReward.h"

#include <algorithm>
#include <stdexcept>

#include "economy/SoftCurrencyRecords.h"
#include "economy/vip/DeviceClock.h"
#include "persistence/prefs/IPlayerPrefs.h"

namespace Quintara::Economy::Vip {

VipDailyReward::VipDailyReward(std::shared_ptr<Persistence::IPlayerPrefs> prefs, std::shared_ptr<IDeviceClock> clock,
                               AmountSource amountSource)
    : prefs_(std::move(prefs)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemDeviceClock>()),
      amountSource_(std::move(amountSource)) {}

void VipDailyReward::Initialize() {
    const auto amount = amountSource_ ? amountSource_() : std::nullopt;
    if (!amount) throw std::runtime_error("the soft-currency configuration has no daily reward amount");
    RewardAmount = *amount;
}

std::int64_t VipDailyReward::lastRewardTime() const {
    return prefs_ ? prefs_->Get<std::int64_t>(VipDailyRewardLastTimeStampPersistence, 0) : 0;
}

void VipDailyReward::setLastRewardTime(std::int64_t unixSeconds) {
    if (prefs_) prefs_->Set<std::int64_t>(VipDailyRewardLastTimeStampPersistence, unixSeconds);
}

std::int64_t VipDailyReward::GetRemainingSeconds() const {
    // With nothing stored the difference is far below 0, so the first collection is open at once.
    // At 20 hours past the stored midnight this gives 86400 - 72000 = 14400.
    return std::max<std::int64_t>(0, lastRewardTime() - clock_->NowUnixSeconds() + SecondsInDay);
}

void VipDailyReward::GiveReward() {
    if (RewardAmount <= 0) return;
    // The day's time stamp is the reward's record: both are saved now, the coins first (see
    // CreditsWithRecord).
    Economy::SoftCurrencyRecords::AwardWithRecord(RewardAmount, RewardReason, [this] {
        // One clock reading feeds both the offset and the midnight, so both belong to the same
        // instant.
        const std::int64_t now = clock_->NowUnixSeconds();
        setLastRewardTime(LocalMidnight(now, clock_->UtcOffsetSeconds(now)));
        return true;
    });
}

std::int64_t VipDailyReward::LocalMidnight(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds) {
    const std::int64_t local = unixSeconds + utcOffsetSeconds;
    // The second modulo keeps times before 1970 in range: -3600 becomes 82800, not -3600.
    const std::int64_t secondsOfDay = ((local % SecondsInDay) + SecondsInDay) % SecondsInDay;
    // Subtracting from the UTC value keeps the result in Unix seconds: 90000 at offset 7200 is
    // 10800 seconds into the local day, giving 79200.
    return unixSeconds - secondsOfDay;
}

}  // namespace Quintara::Economy::Vip
