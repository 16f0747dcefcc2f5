#include "framework/debug/DebugStopWatch.h"

#include <cmath>
#include <cstdio>

#include "framework/BuildConfig.h"
#include "framework/DateTime.h"
#include "framework/LogManagement.h"

namespace KVKit {
namespace {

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

std::string DebugStopWatch::TimeSpanText(double seconds) {
    const bool negative = seconds < 0;
    long long ticks = std::llround(std::fabs(seconds) * 1e7);
    const long long fraction = ticks % 10000000;
    long long total = ticks / 10000000;
    const long long days = total / 86400;
    total %= 86400;
    char text[64];
    int n = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
    if (days) n += std::snprintf(text + n, sizeof text - n, "%lld.", days);
    n += std::snprintf(text + n, sizeof text - n, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    if (fraction) std::snprintf(text + n, sizeof text - n, ".%07lld", fraction);
    return text;
}

}  // namespace KVKit
