#pragma once
#include <string_view>

namespace KVKit {

// Log categories. All appears only in display filters; the remote shipper's own records carry Logs,
// records taken from the engine's log carry External.
enum class SourceTypes { All = -1, Undefined = 0, Build = 1, Ads = 2, External = 3, Logs = 4, Game = 5, TimerAds = 6 };

std::string_view ToString(SourceTypes type);

}  // namespace KVKit
