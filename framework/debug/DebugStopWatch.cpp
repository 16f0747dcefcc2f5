/*
 * Times a span as the difference of two local clock readings, the first taken by the constructor
 * and the second by FinishTimer. Both check the build's stopwatch switch first and do nothing when
 * it is off.
 */
#include "framework/debug/DebugStopWatch.h"

#include <cmath>

#include "framework/app/BuildConfig.h"
#include "framework/log/LogManagement.h"
#include "framework/time/DateTime.h"
#include "framework/time/TimeSpanText.h"

namespace KVKit {
namespace {

// Seconds since midnight; 01:02:03 with 5,000,000 ticks gives 3600 + 120 + 3 + 0.5 = 3723.5.
double TimeOfDay() {
    const DateTime now = DateTime::Now();
    return now.Hour * 3600.0 + now.Minute * 60.0 + now.Second + now.Ticks / 1e7;
}

}  // namespace

DebugStopWatch::DebugStopWatch(std::string text, SourceTypes logType) {
    if (!BuildConfig::Get().DebugStopwatch()) return;
    startLoadingTime = TimeOfDay();
    description = std::move(text);
    LogType = logType;
}

void DebugStopWatch::FinishTimer() const {
    if (!BuildConfig::Get().DebugStopwatch()) return;
    LogManagement::Log("", "timer " + description + " total time: " + TimeSpanText(TimeOfDay() - startLoadingTime),
                       LogLevel::Verbose, LogType);
}

// Rounds to whole ticks of 100 ns: 1.5 s becomes 15,000,000.
std::string DebugStopWatch::TimeSpanText(double seconds) { return KVKit::TimeSpanText(std::llround(seconds * 1e7)); }

}  // namespace KVKit
