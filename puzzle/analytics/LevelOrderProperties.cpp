/*
 * Sets two user properties that place a level in the classic campaign. The package's own campaign
 * decides, so a surprise level drawn from a classic package counts as well.
 */
#include "puzzle/analytics/LevelOrderProperties.h"

#include <string>

#include "analytics/AmplitudeUserProperties.h"
#include "analytics/KVAnalytics.h"
#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "puzzle/analytics/PackFinished.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

namespace {

// A package without a campaign counts as not classic.
bool IsClassic(const Campaign::PackageResourcesProvider& package) {
    const auto campaign = package.CampaignProgression();
    return campaign && campaign->Type() == Campaign::CampaignType::Classic;
}

}  // namespace

void MaxLevelOrderUnlocked::Send(const Campaign::PackageResourcesProvider& package,
                                 const Nonogram::BaseLevelConfig& level) {
    if (!IsClassic(package)) return;
    const int value = GetPackIndex(package) + package.GetLevelIndex(level.Id);
    // Only raises the stored value: pack index 2 and level index 7 give 9, which replaces a stored
    // 6 but leaves a stored 12. The property sent below is 9 in both cases.
    if (Persistence::KVPlayerPrefs::Get<int>(MaxLevelOrderPlayedKey, 0) < value)
        Persistence::KVPlayerPrefs::Set<int>(MaxLevelOrderPlayedKey, value);
    KVAnalytics::Instance().SetUserProperty(AmplitudeUserProperties::MAX_LEVEL_ORDER_UNLOCKED, std::to_string(value));
}

void CurrentLevelOrder::Send(const Campaign::PackageResourcesProvider& package,
                             const Nonogram::BaseLevelConfig& level) {
    if (!IsClassic(package)) return;
    KVAnalytics::Instance().SetUserProperty(AmplitudeUserProperties::CURRENT_LEVEL_ORDER,
                                            std::to_string(package.GetLevelIndex(level.Id)));
}

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
