/*
 * Forwards static log calls to LogManagement and links the engine's log to the framework's. The
 * forwarding methods take the message first and pass the source first. RegisterLogHandler adds one
 * engine listener, whose token is guarded by handlerMutex_ and tells whether the link exists. Two
 * optional callbacks receive non-fatal errors and requests to refresh the log view.
 */
#include "framework/log/KVDebug.h"

#include "engine/core/Debug.h"
#include "framework/app/BuildConfig.h"
#include "framework/errors/StackTraceSanitizer.h"

namespace KVKit {

bool KVDebug::IsDebug() {
    // Reading the configuration may throw; answering false lets callers ask without a guard of
    // their own.
    try {
        return BuildConfig::Get().DebugLogs();
    } catch (const std::exception&) {
        return false;
    }
}

void KVDebug::Log(const std::string& message, const std::string& source, SourceTypes sourceType) {
    LogManagement::Log(source, message, LogLevel::Verbose, sourceType);
}
void KVDebug::LogColor(const std::string& message, const std::string& hexColor, const std::string& source) {
    LogManagement::LogColor(source, message, hexColor, LogLevel::Verbose);
}
void KVDebug::LogInfo(const std::string& message, const std::string& source, SourceTypes sourceType) {
    LogManagement::LogInfo(source, message, sourceType);
}
void KVDebug::LogWarning(const std::string& message, const std::string& source, SourceTypes sourceType) {
    LogManagement::LogWarning(source, message, sourceType);
}
void KVDebug::LogError(const std::string& message, const std::string& source, SourceTypes sourceType) {
    LogManagement::LogError(source, message, sourceType);
}
void KVDebug::LogCritical(const std::string& message, const std::string& source, SourceTypes sourceType) {
    LogManagement::LogCritical(source, message, sourceType);
}
// The message is built by the caller even when the condition holds.
void KVDebug::Assert(bool condition, const std::string& message, const std::string& source, SourceTypes sourceType) {
    if (!condition) LogError(message, source, sourceType);
}
void KVDebug::ClearLogHistory() { LogManagement::ResetLogs(); }
std::vector<std::string> KVDebug::GetLogHistory(int count) { return LogManagement::GetLogHistory(count); }

void KVDebug::LogHandler(const std::string& condition, const std::string& stackTrace, int engineLogType) {
    // The error is recorded before the view is refreshed, and both happen whatever IsDebug says.
    if (engineLogType == static_cast<int>(Engine::LogType::Error)) {
        RecordCustomException(condition, stackTrace);
        if (refreshLogs_) refreshLogs_();
    } else if (IsDebug() && refreshLogs_) {
        refreshLogs_();
    }
}

void KVDebug::RecordCustomException(const std::string& message, const std::string& stack) {
    // The stack is cleaned before the exception is built, so the recorder receives the cleaned
    // one.
    CustomStackException error(StackTraceSanitizer::ClearStack(stack), message);
    if (nonFatalRecorder_) nonFatalRecorder_(error);
}

void KVDebug::RegisterLogHandler() {
    std::lock_guard lock(handlerMutex_);
    // Test and registration share one lock, so two threads cannot both add a listener.
    if (handlerToken_ != 0) return;
    // The engine calls listeners outside its own lock, so the framework log may echo from here;
    // LogHandler drops that echo, which keeps the two logs from feeding each other.
    handlerToken_ = Engine::Debug::AddListener([](Engine::LogType type, const std::string& text) {
        // The listener gets no stack from the engine, hence the empty argument.
        LogManagement::LogHandler(text, "", static_cast<int>(type));
    });
}

void KVDebug::UnregisterLogHandler() {
    std::lock_guard lock(handlerMutex_);
    if (handlerToken_ == 0) return;
    Engine::Debug::RemoveListener(handlerToken_);
    // Back to 0, so a later RegisterLogHandler connects again.
    handlerToken_ = 0;
}

bool KVDebug::IsLogHandlerRegistered() {
    std::lock_guard lock(handlerMutex_);
    return handlerToken_ != 0;
}

// An empty function turns recording off, since RecordCustomException tests it before the call.
void KVDebug::SetNonFatalRecorder(std::function<void(const CustomStackException&)> recorder) {
    nonFatalRecorder_ = std::move(recorder);
}
void KVDebug::SetLogsRefresher(std::function<void()> refresh) { refreshLogs_ = std::move(refresh); }

}  // namespace KVKit
