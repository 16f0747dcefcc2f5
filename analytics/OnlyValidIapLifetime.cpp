/*
 * Folds each purchase's validity into a stored flag and reports the result every time, changed or
 * not.
 */
#include "analytics/OnlyValidIapLifetime.h"

#include <string>

#include "analytics/KVAnalytics.h"
#include "persistence/prefs/KVPlayerPrefs.h"

namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

int OnlyValidIapLifetime::UpdateAndSend(int valid) {
    // With nothing stored the flag starts at 1; validities 1, 0, 1 then give 1, 0, 0.
    const int before = Persistence::KVPlayerPrefs::Get<int>(PropertyName, 1);
    const int flag = before == 1 && valid == 1 ? 1 : 0;
    Persistence::KVPlayerPrefs::Set<int>(PropertyName, flag);
    KVAnalytics::Instance().SetUserProperty(PropertyName, std::to_string(flag));
    return flag;
}

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
