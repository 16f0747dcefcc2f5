#pragma once
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {

// The hosted backend's crash reporting: breadcrumb lines, non-fatal error reports, the user id
// and custom keys that go with the next report. This build has no outside service, so the
// reporter records what it receives in memory (the last MaxEntries of each list), where the
// developer tools and the tests read it back. Safe from any thread.
class CrashReporter {
public:
    static constexpr std::size_t MaxEntries = 200;

    static void Log(const std::string& line);
    static void RecordException(const std::string& message);
    static void SetUserId(const std::string& userId);
    static void SetCustomKey(const std::string& key, const std::string& value);

    static std::vector<std::string> Breadcrumbs();
    static std::vector<std::string> NonFatalReports();
    static std::string UserId();
    static std::map<std::string, std::string> CustomKeys();

    static void ResetForTesting();

private:
    static void Append(std::vector<std::string>& list, const std::string& text);

    static inline std::mutex mutex_;
    static inline std::vector<std::string> breadcrumbs_;
    static inline std::vector<std::string> reports_;
    static inline std::string userId_;
    static inline std::map<std::string, std::string> keys_;
};

}  // namespace Platform
