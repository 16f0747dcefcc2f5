#include "framework/time/TimeSpanText.h"

#include <cstdio>

namespace KVKit {

// Splits the ticks into days, clock time and fraction, then appends each part at offset n. For
// example, 937840050000 ticks are 93784 s and 50000 ticks, which gives 1.02:03:04.0050000.
std::string TimeSpanText(long long ticks) {
    const bool negative = ticks < 0;
    if (negative) ticks = -ticks;
    const long long fraction = ticks % 10000000;
    long long seconds = ticks / 10000000;
    const long long days = seconds / 86400;
    seconds %= 86400;
    char text[64];
    // The sign is written once here, so the later divisions and remainders work on the magnitude
    // alone.
    int n = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
    if (days) n += std::snprintf(text + n, sizeof text - n, "%lld.", days);
    n += std::snprintf(text + n, sizeof text - n, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                       seconds % 60);
    if (fraction) std::snprintf(text + n, sizeof text - n, ".%07lld", fraction);
    return text;
}

}  // namespace KVKit
