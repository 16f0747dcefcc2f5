#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Quintara::Migration {

// The log of a migration run: one timed line per step, a stopwatch over the run (paused while the
// game waits on something else) and, at the end, the run's total duration written with the lines
// to "MigrationLog.txt" in the persistent data folder. Lines are kept whether or not a run is
// active; only a finished run writes the file.
class MigrationReport {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Span = std::chrono::system_clock::duration;

    static constexpr const char* MigrationLogFileName = "MigrationLog.txt";
    // {0} the local time, {1} the level, {2} the message.
    static constexpr const char* MigrationLogLineFormat = "[{0:HH:mm:ss.ffff}][{1}] {2}";
    static constexpr const char* LogMsg = "LOG";
    static constexpr const char* LogErrorMsg = "ERROR";

    // clock: the time lines and the stopwatch read; the system clock unless given.
    explicit MigrationReport(Clock clock = {});

    bool IsActive() const { return isActive_; }
    bool IsPaused() const { return isPaused_; }

    void Log(const std::string& message) { Append(LogMsg, message); }
    void LogError(const std::string& message) { Append(LogErrorMsg, message); }

    // Starts a run: empties the lines, logs message and starts the stopwatch. Ignored while active.
    void Start(const std::string& message);
    void PauseStopwatch();
    void ResumeStopwatch();
    // Ends the active run: logs message and the total duration, then writes the log file.
    // Throws std::runtime_error naming the file when it cannot be written; the run stays active.
    void Finish(const std::string& message);
    // Replaces the log file in the persistent data folder with the lines.
    void SaveMigrationLog() const;
    static std::filesystem::path LogFilePath();

    // The span in the largest unit of which it holds more than one, as a plain number: "1.5 days".
    static std::string Beautify(Span span, const std::string& days, const std::string& hours,
                                const std::string& minutes, const std::string& seconds);

    const std::vector<std::string>& Lines() const { return lines_; }
    // The lines as the log file holds them, each ended by a line break.
    std::string Text() const;
    void Clear() { lines_.clear(); }

private:
    void Append(const char* level, const std::string& message);
    std::chrono::system_clock::time_point Now() const;

    Clock clock_;
    bool isActive_ = false;
    bool isPaused_ = false;
    std::vector<std::string> lines_;
    std::chrono::system_clock::time_point started_{};
    Span partialTime_{};
};

}  // namespace Quintara::Migration
