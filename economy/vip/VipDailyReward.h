#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quintara::Persistence {
class IPlayerPrefs;
}

namespace Quintara::Economy::Vip {

class IDeviceClock;

// The soft currency a VIP player collects once a local day. The day of the last collection is
// kept as the Unix seconds of the local midnight that began it.
class VipDailyReward {
public:
    static constexpr std::int64_t SecondsInDay = 86400;
    static constexpr const char* VipDailyRewardLastTimeStampPersistence = "LastVipDailyRewardTimeStamp";
    static constexpr const char* RewardReason = "VIP Daily Reward";

    // The amount per collection as the configuration gives it; nothing when it has none.
    using AmountSource = std::function<std::optional<std::int32_t>()>;

    VipDailyReward(std::shared_ptr<Persistence::IPlayerPrefs> prefs, std::shared_ptr<IDeviceClock> clock,
                   AmountSource amountSource);

    std::int32_t RewardAmount = 0;

    // Reads RewardAmount; throws std::runtime_error when the configuration has no amount (it stays 0).
    void Initialize();
    std::int64_t lastRewardTime() const;
    void setLastRewardTime(std::int64_t unixSeconds);
    // Never below 0; a stored day in the future (a clock set back) waits longer than a day.
    std::int64_t GetRemainingSeconds() const;
    bool IsAvailable() const { return GetRemainingSeconds() <= 0; }
    // Awards RewardAmount and marks today as collected. An amount of 0 or less awards nothing and
    // leaves the day uncollected. Does not check availability.
    void GiveReward();
    std::int64_t GetNextMidnightTime() const { return lastRewardTime() + SecondsInDay; }

    // The Unix seconds of the local midnight that began the day holding `unixSeconds`.
    static std::int64_t LocalMidnight(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds);

private:
    std::shared_ptr<Persistence::IPlayerPrefs> prefs_;
    std::shared_ptr<IDeviceClock> clock_;
    AmountSource amountSource_;
};

}  // namespace Quintara::Economy::Vip
