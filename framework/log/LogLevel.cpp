/*
 * Gives a level its name, which LogDatadog sends as the status.
 */
#include "framework/log/LogLevel.h"

namespace KVKit {

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose:
            return "Verbose";
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Critical:
            return "Critical";
    }
    // Reached only by a number outside the enum cast to LogLevel.
    return "Unknown";
}

}  // namespace KVKit
