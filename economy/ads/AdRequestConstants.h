#pragma once

namespace Quintara::Economy::Ads {

// The waits between ad loads of one controller: they double from 128 ms with every load and stop
// growing at about 17.5 minutes.
struct AdRequestConstants {
    AdRequestConstants() = delete;

    static constexpr int MINIMUM_REQUEST_INTERVAL_MILISECONDS = 128;
    static constexpr int REQUEST_LIMIT_TIME_MILISECONDS = 1048576;

    // Milliseconds to wait before the load that follows `requestCount` earlier ones.
    static int GetRequestWaitTime(int requestCount);
};

}  // namespace Quintara::Economy::Ads
