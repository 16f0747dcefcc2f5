#pragma once
#include <string>

#include "persistence/sql/TableInfo.h"

namespace Quintara::Persistence {

// One row per completed survey. The operations use the game's registered database.
class CompletedSurveyDao {
public:
    std::string Id;

    static const TableInfo& Table();

    static void PersistCompletedSurvey(const std::string& surveyId);
    static bool GetSurveyCompletionPersistence(const std::string& surveyId);
};

}  // namespace Quintara::Persistence
