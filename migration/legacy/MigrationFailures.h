#pragma once
#include <string>

namespace Quintara::Migration {

// A failure met while reading the previous generation's save: recorded as a non-fatal crash
// report and written to the engine console. Nothing else of the save leaves the device.
void ReportMigrationFailure(const std::string& message);

}  // namespace Quintara::Migration
