#pragma once

namespace Platform {

// How much the hosted backend client writes to its own log, most verbose first.
enum class HostedBackendLogLevel { Verbose = 0, Debug, Info, Warning, Error, Assert };

}  // namespace Platform
