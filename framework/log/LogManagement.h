#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/log/Log.h"
#include "framework/util/CircularBuffer.h"

namespace KVKit {

// The framework log: echoes each message to the engine console as "KVLogs:<message>", keeps the
// last LogConfig::LogCapacity records, and formats them only when the history is displayed.
// Meant for the main thread; the history is still locked, because promise continuations and
// unhandled-rejection reports may log from the thread that settles them.
class LogManagement {
public:
    // Receives every record to ship remotely (when LogConfig::ShouldSendToDatadog is on), with the run's guid.
    using RemoteShipper = std::function<void(const Log& record, const std::string& guidIdentifier)>;

    // The source type is Undefined unless a caller names one.
    static KVKit::Log CreateLog(std::string source, std::string message, LogLevel level,
                                SourceTypes sourceType = SourceTypes::Undefined);

    static void Log(const KVKit::Log& record);
    static void Log(std::string source, std::string message, LogLevel level,
                    SourceTypes sourceType = SourceTypes::Undefined);
    static void Log(std::string source, std::string message, SourceTypes sourceType = SourceTypes::Undefined);
    static void LogInfo(std::string source, std::string message, SourceTypes sourceType = SourceTypes::Undefined);
    static void LogWarning(std::string source, std::string message, SourceTypes sourceType = SourceTypes::Undefined);
    static void LogError(std::string source, std::string message, SourceTypes sourceType = SourceTypes::Undefined);
    static void LogCritical(std::string source, std::string message, SourceTypes sourceType = SourceTypes::Undefined);
    static void LogColor(std::string source, std::string message, std::string color, LogLevel level,
                         SourceTypes sourceType = SourceTypes::Undefined);

    static void AddLog(const KVKit::Log& record);
    static int GetLogHistoryCount();
    // Up to count display lines of the shown records, oldest first. A negative count is an error.
    static std::vector<std::string> GetLogHistory(int count);
    static void ResetLogs();
    static void InitKVKitLogs();

    // One message of the engine's own log; the framework's own echo is ignored.
    static void LogHandler(const std::string& condition, const std::string& stackTrace, int engineLogType);
    static LogLevel MapEngineTypeToKvLogLevel(int engineLogType);

    static void SetRemoteShipper(RemoteShipper shipper);
    static std::string GuidIdentifier();
    // The stored records, oldest first, shown or not (tests and the debug panel).
    static std::vector<KVKit::Log> Records();
    // Drops the history altogether, as at process start (tests).
    static void DestroyHistory();

private:
    static void EnsureHistory();  // caller holds mutex_

    static inline std::mutex mutex_;
    static inline std::optional<CircularBuffer<KVKit::Log>> logHistory;
    static inline std::string guidIdentifier;
    static inline RemoteShipper shipper;
};

}  // namespace KVKit
