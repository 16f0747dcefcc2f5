#pragma once
#include <exception>
#include <string>
#include <utility>

namespace Quintara::Analytics {

// The game's voice towards crash reporting: breadcrumb lines in one shape, errors recorded as
// non-fatal reports, and a forced report for checking the reporting end to end.
class CrashlyticsLogger {
public:
    CrashlyticsLogger() = delete;

    static constexpr const char* LogFormat = "[{0}:{1}()] -> {2}";
    static constexpr const char* LogExceptionFormat = "Exception [{0}:{1}()] -> {2}";
    static constexpr const char* NonFatalMsg = "Forcing Non-Fatal Exception to crashlytics collect";

    // A breadcrumb "[className:functionName()] -> message"; echo also writes it to the engine log.
    static void Log(const std::string& className, const std::string& functionName, const std::string& message,
                    bool echo = false);
    // Records the error as a non-fatal report; echo also writes it to the engine's exception log.
    static void Exception(const std::exception& error, bool echo = false);
    static void Exception(const std::string& message, bool echo = false);
    // Kept for callers that log and report in one call; it reports nothing.
    static void LogAndException(const std::string& className, const std::string& functionName,
                                const std::exception& error, bool echo = false);
    static void ForceNonFatalCrash();

    // Runs the action and hands back its result; an error it raises reaches the caller unchanged.
    template <class Action>
    static decltype(auto) LogTry(Action&& action) {
        return std::forward<Action>(action)();
    }
};

}  // namespace Quintara::Analytics
