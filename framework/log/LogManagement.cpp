/*
 * Collects log records in a bounded history, echoes the framework's own to the engine console and
 * hands them to a remote shipper when that is switched on. The Log overloads build a record, echo
 * it and pass it to AddLog; engine messages enter through LogHandler and skip the echo. History,
 * guid and shipper are shared between threads under mutex_, which is released before the shipper
 * runs.
 */
#include "framework/log/LogManagement.h"

#include <cstdio>
#include <random>

#include "engine/core/Debug.h"
#include "framework/errors/ArgumentOutOfRangeException.h"
#include "framework/log/LogConfig.h"
#include "framework/util/TextFormat.h"

namespace KVKit {
namespace {

std::string NewGuid() {
    std::random_device device;
    std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device());
    uint64_t high = generator(), low = generator();
    // Clears the top four bits of the third group and sets them to 4: abcd becomes 4bcd.
    high = (high & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    // Sets the top two bits of the fourth group to 10, so it starts with 8, 9, a or b: f123
    // becomes b123.
    low = (low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;    // variant 1
    // The text takes 36 characters and a terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

}  // namespace

Log LogManagement::CreateLog(std::string source, std::string message, LogLevel level, SourceTypes sourceType) {
    // Qualified because Log alone names the member functions in this scope. Color stays empty,
    // which means the level's colour.
    KVKit::Log record;
    record.Level = level;
    record.Time = DateTime::UtcNow();
    record.SourceType = sourceType;
    record.Source = std::move(source);
    record.Message = std::move(message);
    return record;
}

void LogManagement::Log(const KVKit::Log& record) {
    // LogHandler recognises the echo by this prefix and drops it, so the record is stored once, by
    // AddLog below.
    std::string line = "KVLogs:" + record.Message;
    switch (record.Level) {
        case LogLevel::Verbose:
        case LogLevel::Info:
            Engine::Debug::Log(line);
            break;
        case LogLevel::Warning:
            Engine::Debug::LogWarning(line);
            break;
        case LogLevel::Error:
        case LogLevel::Critical:
            Engine::Debug::LogError(line);
            break;
        default:
            break;
    }
    AddLog(record);
}

void LogManagement::Log(std::string source, std::string message, LogLevel level, SourceTypes sourceType) {
    Log(CreateLog(std::move(source), std::move(message), level, sourceType));
}
void LogManagement::Log(std::string source, std::string message, SourceTypes sourceType) {
    Log(std::move(source), std::move(message), LogLevel::Verbose, sourceType);
}
void LogManagement::LogInfo(std::string source, std::string message, SourceTypes sourceType) {
    Log(std::move(source), std::move(message), LogLevel::Info, sourceType);
}
void LogManagement::LogWarning(std::string source, std::string message, SourceTypes sourceType) {
    Log(std::move(source), std::move(message), LogLevel::Warning, sourceType);
}
void LogManagement::LogError(std::string source, std::string message, SourceTypes sourceType) {
    Log(std::move(source), std::move(message), LogLevel::Error, sourceType);
}
void LogManagement::LogCritical(std::string source, std::string message, SourceTypes sourceType) {
    Log(std::move(source), std::move(message), LogLevel::Critical, sourceType);
}
void LogManagement::LogColor(std::string source, std::string message, std::string color, LogLevel level,
                             SourceTypes sourceType) {
    auto record = CreateLog(std::move(source), std::move(message), level, sourceType);
    record.SetColor(std::move(color));
    Log(record);
}

// The caller must hold mutex_. History and guid are created together, and the capacity is read
// here, so a later change waits until the buffer is rebuilt. A capacity of 0 or less gives room
// for one record.
void LogManagement::EnsureHistory() {
    if (logHistory) return;
    if (LogConfig::ApplicationName.empty()) LogConfig::SetAppName();
    guidIdentifier = NewGuid();
    logHistory.emplace(LogConfig::LogCapacity > 0 ? LogConfig::LogCapacity : 1);
}

void LogManagement::AddLog(const KVKit::Log& record) {
    RemoteShipper ship;
    std::string guid;
    {
        std::lock_guard lock(mutex_);
        EnsureHistory();
        logHistory->Add(record);
        // The shipper's own reports (Logs) are never shipped, so a failing intake cannot feed itself.
        if (LogConfig::ShouldSendToDatadog && record.SourceType != SourceTypes::Logs && shipper) {
            // Copied under the lock and called after it, so a shipper may log or be replaced
            // meanwhile.
            ship = shipper;
            guid = guidIdentifier;
        }
    }
    if (ship) ship(record, guid);
}

int LogManagement::GetLogHistoryCount() {
    std::lock_guard lock(mutex_);
    // Counting creates the history if needed, whereas GetLogHistory returns an empty list without
    // creating it.
    EnsureHistory();
    int count = 0;
    for (const auto& record : *logHistory)
        if (record.ShouldShow()) ++count;
    return count;
}

std::vector<std::string> LogManagement::GetLogHistory(int count) {
    if (count < 0) throw ArgumentOutOfRangeException("count");
    // Records are copied under the lock and formatted after it, so formatting does not hold up
    // threads that log.
    std::vector<KVKit::Log> shown;
    {
        std::lock_guard lock(mutex_);
        if (!logHistory) return {};
        for (const auto& record : *logHistory)
            if (record.ShouldShow()) shown.push_back(record);
    }
    CircularBuffer<std::string> lines(LogConfig::LogCapacity > 0 ? LogConfig::LogCapacity : 1);
    for (const auto& record : shown) {
        auto text = record.ToString();
        // ToString applies the filter again and gives an empty text if the settings changed since
        // the copy.
        if (!text.empty()) lines.Add(std::move(text));
    }
    // Keeps the newest lines: with 5 lines and a count of 2, first is 3; with a count of 9 it is
    // 0.
    int first = lines.Count() > count ? lines.Count() - count : 0;
    return lines.GetInterval(first, lines.Count()).ToVector();
}

// Empties the history under the current capacity and leaves the guid as it is.
void LogManagement::ResetLogs() {
    std::lock_guard lock(mutex_);
    logHistory.emplace(LogConfig::LogCapacity > 0 ? LogConfig::LogCapacity : 1);
}

void LogManagement::InitKVKitLogs() {
    std::lock_guard lock(mutex_);
    // Dropped first, because EnsureHistory does nothing while a history exists; this way a new
    // guid is made too.
    logHistory.reset();
    EnsureHistory();
}

LogLevel LogManagement::MapEngineTypeToKvLogLevel(int engineLogType) {
    switch (static_cast<Engine::LogType>(engineLogType)) {
        case Engine::LogType::Warning:
            return LogLevel::Warning;
        case Engine::LogType::Log:
            // Plain engine messages get a configurable level, Info by default.
            return LogConfig::ExternalLogsLevel;
        case Engine::LogType::Error:
        case Engine::LogType::Exception:
            return LogLevel::Error;
        default:
            return LogLevel::Verbose;
    }
}

void LogManagement::LogHandler(const std::string& condition, const std::string& /*stackTrace*/, int engineLogType) {
    // Matches the prefix anywhere in the text, not only at its start.
    if (condition.find("KVLogs:") != std::string::npos) return;
    // Goes straight to AddLog, since Log would write the message back to the engine.
    AddLog(CreateLog("External", condition, MapEngineTypeToKvLogLevel(engineLogType), SourceTypes::External));
}

// An empty function stops shipping, as AddLog tests it.
void LogManagement::SetRemoteShipper(RemoteShipper remoteShipper) {
    std::lock_guard lock(mutex_);
    shipper = std::move(remoteShipper);
}

// Empty until a history has been created, and again after DestroyHistory.
std::string LogManagement::GuidIdentifier() {
    std::lock_guard lock(mutex_);
    return guidIdentifier;
}

// Returns the stored records without the display filter, unlike GetLogHistory.
std::vector<Log> LogManagement::Records() {
    std::lock_guard lock(mutex_);
    if (!logHistory) return {};
    return logHistory->ToVector();
}

// The next record starts a new history with a new guid.
void LogManagement::DestroyHistory() {
    std::lock_guard lock(mutex_);
    logHistory.reset();
    guidIdentifier.clear();
}

}  // namespace KVKit
