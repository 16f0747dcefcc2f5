#pragma once
#include <string>

#include "framework/log/SourceTypes.h"

namespace KVKit {

// Measures a span of code and logs it, in builds whose configuration sets debugStopwatch.
// All stopwatches share one start time.
class DebugStopWatch {
public:
    // Records the local time of day as the shared start (only when the build asks for stopwatches).
    DebugStopWatch(std::string description, SourceTypes logType);
    // Logs "timer <description> total time: <span since the shared start>" at Verbose.
    void FinishTimer() const;

    // "[-][d.]hh:mm:ss[.fffffff]" of a span in seconds.
    static std::string TimeSpanText(double seconds);

    std::string description;
    SourceTypes LogType = SourceTypes::Undefined;
    static inline double startLoadingTime = 0;  // local time of day, seconds
};

}  // namespace KVKit
