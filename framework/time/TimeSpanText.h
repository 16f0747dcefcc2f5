#pragma once
#include <string>

namespace KVKit {

// The invariant text form of a time span given in 100-nanosecond ticks:
// "[-][d.]hh:mm:ss[.fffffff]", the day count and the fraction only when not zero.
std::string TimeSpanText(long long ticks);

}  // namespace KVKit
