/*
 * Keeps crash-report data in static members shared by the whole process. Each public method takes
 * the one mutex for its full body, so readers get a consistent copy.
 */
#include "platform/crash/CrashReporter.h"

namespace Platform {

// Takes no lock itself: the caller must already hold the mutex, which is not recursive.
void CrashReporter::Append(std::vector<std::string>& list, const std::string& text) {
    // Drops the oldest entry first: at 200 entries, the next one erases the front and the size
    // stays 200.
    if (list.size() >= MaxEntries) list.erase(list.begin());
    list.push_back(text);
}

void CrashReporter::Log(const std::string& line) {
    std::lock_guard lock(mutex_);
    Append(breadcrumbs_, line);
}

void CrashReporter::RecordException(const std::string& message) {
    std::lock_guard lock(mutex_);
    Append(reports_, message);
}

void CrashReporter::SetUserId(const std::string& userId) {
    std::lock_guard lock(mutex_);
    userId_ = userId;
}

void CrashReporter::SetCustomKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    keys_[key] = value;
}

// The copy is made under the lock, so callers can iterate it freely.
std::vector<std::string> CrashReporter::Breadcrumbs() {
    std::lock_guard lock(mutex_);
    return breadcrumbs_;
}

std::vector<std::string> CrashReporter::NonFatalReports() {
    std::lock_guard lock(mutex_);
    return reports_;
}

std::string CrashReporter::UserId() {
    std::lock_guard lock(mutex_);
    return userId_;
}

std::map<std::string, std::string> CrashReporter::CustomKeys() {
    std::lock_guard lock(mutex_);
    return keys_;
}

void CrashReporter::ResetForTesting() {
    std::lock_guard lock(mutex_);
    breadcrumbs_.clear();
    reports_.clear();
    userId_.clear();
    keys_.clear();
}

}  // namespace Platform
