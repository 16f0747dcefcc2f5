#pragma once
#include <string>

namespace Quintara::Services {

// The hosted backend's crash reporting, as far as the game records non-fatal errors.
// Looked up in GameServices; when none is registered the error goes to the engine console.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void RecordNonFatalError(const std::string& message) = 0;
};

}  // namespace Quintara::Services
