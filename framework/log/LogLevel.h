/*
 * Ranks the log levels; filters compare their numbers and colours are indexed by them.
 */
#pragma once
#include <string_view>

namespace KVKit {

enum class LogLevel { Verbose = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };

std::string_view ToString(LogLevel level);

}  // namespace KVKit
