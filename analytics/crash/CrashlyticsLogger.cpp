/*
 * Formats breadcrumb lines and passes them, along with error texts, to the platform's crash
 * reporter, with an optional copy to the engine log.
 */
#include "analytics/crash/CrashlyticsLogger.h"

#include "engine/core/Debug.h"
#include "framework/util/TextFormat.h"
#include "platform/crash/CrashReporter.h"

namespace Quintara::Analytics {

void CrashlyticsLogger::Log(const std::string& className, const std::string& functionName, const std::string& message,
                            bool echo) {
    const std::string line = KVKit::TextFormat::Format(LogFormat, className, functionName, message);
    Platform::CrashReporter::Log(line);
    if (echo) Engine::Debug::Log(line);
}

void CrashlyticsLogger::Exception(const std::exception& error, bool echo) {
    // Passes on just the text of what(); the error's type does not reach the report.
    Exception(std::string(error.what()), echo);
}

void CrashlyticsLogger::Exception(const std::string& message, bool echo) {
    Platform::CrashReporter::RecordException(message);
    if (echo) Engine::Debug::LogException(message);
}

void CrashlyticsLogger::LogAndException(const std::string&, const std::string&, const std::exception&, bool) {}

// Goes straight to the reporter, so unlike Exception it has no echo.
void CrashlyticsLogger::ForceNonFatalCrash() { Platform::CrashReporter::RecordException(NonFatalMsg); }

}  // namespace Quintara::Analytics
