#pragma once
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/errors/CustomStackException.h"
#include "framework/log/LogManagement.h"
#include "framework/log/SourceTypes.h"

namespace KVKit {

// Static facade over the framework log for code without an object to log on.
class KVDebug {
public:
    // The build configuration's debugLogs flag; false when no configuration can be read.
    static bool IsDebug();

    // Only in debug-log builds: the objects' texts joined without separator, at Verbose.
    template <class... Objects>
    static void LogJoined(const Objects&... objects) {
        if (!IsDebug()) return;
        std::ostringstream text;
        (text << ... << objects);
        LogManagement::Log("", text.str(), LogLevel::Verbose);
    }

    static void Log(const std::string& message, const std::string& source = "",
                    SourceTypes sourceType = SourceTypes::Undefined);
    static void LogColor(const std::string& message, const std::string& hexColor, const std::string& source = "");
    static void LogInfo(const std::string& message, const std::string& source = "",
                        SourceTypes sourceType = SourceTypes::Undefined);
    static void LogWarning(const std::string& message, const std::string& source = "",
                           SourceTypes sourceType = SourceTypes::Undefined);
    static void LogError(const std::string& message, const std::string& source = "",
                         SourceTypes sourceType = SourceTypes::Undefined);
    static void LogCritical(const std::string& message, const std::string& source = "",
                            SourceTypes sourceType = SourceTypes::Undefined);
    // Logs the message at Error when the condition is false; never throws.
    static void Assert(bool condition, const std::string& message, const std::string& source = "",
                       SourceTypes sourceType = SourceTypes::Undefined);

    static void ClearLogHistory();
    static std::vector<std::string> GetLogHistory(int count);
    // Connects the engine's log to the framework log: every engine message becomes an External
    // record (LogManagement::LogHandler), except the framework's own "KVLogs:" echo. Registering
    // again keeps the one connection; safe from any thread.
    static void RegisterLogHandler();
    // Disconnects it; nothing happens when it is not connected.
    static void UnregisterLogHandler();
    static bool IsLogHandlerRegistered();

    // One message of the engine's log: an error is recorded as a non-fatal crash report (stack
    // without its logging frames); the debug panel's log view is refreshed for errors, and for
    // everything else in debug-log builds.
    static void LogHandler(const std::string& condition, const std::string& stackTrace, int engineLogType);
    static void RecordCustomException(const std::string& message, const std::string& stack);

    // The crash-report service's non-fatal recorder and the debug panel's refresh (both optional).
    static void SetNonFatalRecorder(std::function<void(const CustomStackException&)> recorder);
    static void SetLogsRefresher(std::function<void()> refresh);

private:
    static inline std::function<void(const CustomStackException&)> nonFatalRecorder_;
    static inline std::function<void()> refreshLogs_;
    static inline std::mutex handlerMutex_;
    static inline int handlerToken_ = 0;  // the engine listener's token; 0 when not connected
};

}  // namespace KVKit
