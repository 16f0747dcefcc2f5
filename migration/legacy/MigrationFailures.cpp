/*
 * Tags a migration failure's message with a fixed prefix and hands it to the Crashlytics logger.
 */
#include "migration/legacy/MigrationFailures.h"

#include "analytics/crash/CrashlyticsLogger.h"

namespace Quintara::Migration {

void ReportMigrationFailure(const std::string& message) {
    Analytics::CrashlyticsLogger::Exception("[Migration] " + message, true);
}

}  // namespace Quintara::Migration
