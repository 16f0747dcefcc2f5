/*
 * Remembers which surveys were completed, one key-only row each. Both operations fetch the
 * registered database on every call and cope with its absence: saving does nothing, and the query
 * answers false.
 */
#include "persistence/dao/CompletedSurveyDao.h"

#include "engine/core/Debug.h"
#include "persistence/sql/DatabaseUtils.h"

namespace Quintara::Persistence {

const TableInfo& CompletedSurveyDao::Table() {
    static const auto table =
        Persistence::Table<CompletedSurveyDao>("CompletedSurveyDao", "Quintara::Persistence::CompletedSurveyDao")
            .PrimaryKey("Id", &CompletedSurveyDao::Id);
    return table;
}

void CompletedSurveyDao::PersistCompletedSurvey(const std::string& surveyId) {
    auto database = DatabaseUtils::LocateDatabase();
    if (!database) return;
    // A repeated completion is only logged, so the existing row is left untouched.
    if (database->GetObjectOrDefault<CompletedSurveyDao>("Id", surveyId)) {
        Engine::Debug::LogWarning("Attempted to mark survey ('" + surveyId +
                                  "') that has already been completed as done.");
        return;
    }
    CompletedSurveyDao row;
    row.Id = surveyId;
    database->InsertData(row);
}

bool CompletedSurveyDao::GetSurveyCompletionPersistence(const std::string& surveyId) {
    auto database = DatabaseUtils::LocateDatabase();
    // False can therefore mean either that the survey is not done or that no database was found.
    return database && database->GetObjectOrDefault<CompletedSurveyDao>("Id", surveyId).has_value();
}

}  // namespace Quintara::Persistence
