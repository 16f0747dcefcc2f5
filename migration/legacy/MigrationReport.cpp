/*
 * Collects timed log lines in memory and measures how long a run was actually working. Start opens
 * the run, pause and resume split it into segments whose lengths add up in partialTime_, and
 * Finish adds the open segment, logs the total and writes the lines to disk. While a run is active
 * and not paused, started_ marks the beginning of the open segment. Line times and durations come
 * from the same clock.
 */
#include "migration/legacy/MigrationReport.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "framework/time/DateTime.h"
#include "framework/util/TextFormat.h"
#include "persistence/files/PersistentDataFolder.h"

namespace Quintara::Migration {

MigrationReport::MigrationReport(Clock clock) : clock_(std::move(clock)) {}

std::chrono::system_clock::time_point MigrationReport::Now() const {
    // An empty std::function tests false, which selects the system clock.
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

void MigrationReport::Append(const char* level, const std::string& message) {
    const auto local = KVKit::DateTime::FromTimePoint(Now(), KVKit::DateTimeKind::Local);
    lines_.push_back(KVKit::TextFormat::Format(MigrationLogLineFormat, local, level, message));
}

void MigrationReport::Start(const std::string& message) {
    if (isActive_) return;
    partialTime_ = Span::zero();
    lines_.clear();
    isActive_ = true;
    // A pause left over from an earlier run would stop the new stopwatch from counting.
    isPaused_ = false;
    Log(message);
    // Taken after the opening line is logged, so that step is not counted.
    started_ = Now();
}

void MigrationReport::PauseStopwatch() {
    if (!isActive_ || isPaused_) return;
    // Banks the segment since started_; on a second pause in a row the early return keeps it from
    // being added twice.
    partialTime_ += Now() - started_;
    isPaused_ = true;
}

void MigrationReport::ResumeStopwatch() {
    if (!isActive_ || !isPaused_) return;
    started_ = Now();
    isPaused_ = false;
}

void MigrationReport::Finish(const std::string& message) {
    if (!isActive_) return;
    Log(message);
    // While paused the running segment is already in partialTime_.
    const Span total = isPaused_ ? partialTime_ : Now() - started_ + partialTime_;
    Log("Migration total duration: " + Beautify(total, "{0} days", "{0} hours", "{0} mins", "{0} sec"));
    // Saved before the flag drops, so a failed write throws with the run still active.
    SaveMigrationLog();
    isActive_ = false;
}

std::filesystem::path MigrationReport::LogFilePath() {
    return Persistence::PersistentDataFolder::Get() / MigrationLogFileName;
}

void MigrationReport::SaveMigrationLog() const {
    const auto path = LogFilePath();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << Text();
    // The flush pushes buffered text out, so a write error shows here rather than being lost in
    // the destructor.
    if (!file || !file.flush()) throw std::runtime_error("Could not write the migration log " + path.string());
}

std::string MigrationReport::Text() const {
    std::string text;
    for (const auto& line : lines_) text += line + "\n";
    return text;
}

std::string MigrationReport::Beautify(Span span, const std::string& days, const std::string& hours,
                                      const std::string& minutes, const std::string& seconds) {
    using Seconds = std::chrono::duration<double>;
    const double totalSeconds = std::chrono::duration_cast<Seconds>(span).count();
    const double totalMinutes = totalSeconds / 60.0;
    const double totalHours = totalSeconds / 3600.0;
    const double totalDays = totalSeconds / 86400.0;
    // Comparisons are strict, so exactly 24 hours gives "24 hours" and 36 hours "1.5 days". The
    // absolute value lets a negative span reach this unit: -48 hours gives "-2 days".
    if (std::fabs(totalDays) > 1) return KVKit::TextFormat::Format(days, totalDays);
    if (totalHours > 1) return KVKit::TextFormat::Format(hours, totalHours);
    if (totalMinutes > 1) return KVKit::TextFormat::Format(minutes, totalMinutes);
    return KVKit::TextFormat::Format(seconds, totalSeconds);
}

}  // namespace Quintara::Migration
