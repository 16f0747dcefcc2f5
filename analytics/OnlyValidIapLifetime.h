#pragma once

namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

// The lifetime flag "every purchase so far was valid": each purchase's validity (0 or 1) is
// folded in, the flag kept in the player preferences ("only_valid_iap_lifetime", 1 until a
// purchase was not valid, never back to 1) and sent as the user property of that name.
struct OnlyValidIapLifetime {
    static constexpr const char* PropertyName = "only_valid_iap_lifetime";
    // The flag after folding `valid` in (any value but 1 counts as not valid).
    static int UpdateAndSend(int valid);
};

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
