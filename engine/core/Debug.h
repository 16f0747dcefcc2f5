#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Log, Warning, Error, Exception };

// The engine console: writes to stderr and tells listeners. Safe to call from any thread.
class Debug {
public:
    using Listener = std::function<void(LogType, const std::string&)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Returns a token for RemoveListener. Listeners are called on the logging thread.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);

    // Silences the stderr echo (listeners still hear everything); tests use it to keep output readable.
    static void SetEcho(bool echo);
};

}  // namespace Engine
