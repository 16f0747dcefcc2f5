/*
 * Records finished onboarding steps as rows whose only column is the step itself, so the presence
 * of a row is the whole answer. Checking looks the step up by key, marking inserts its row, and a
 * separate conversion turns old settings keys into steps.
 */
#include "persistence/dao/CompletedOnboardingDao.h"

#include <stdexcept>

namespace Quintara::Persistence {

const TableInfo& CompletedOnboardingDao::Table() {
    static const auto table = Persistence::Table<CompletedOnboardingDao>(
                                  "CompletedOnboardingDao", "Quintara::Persistence::CompletedOnboardingDao")
                                  .PrimaryKey("Id", &CompletedOnboardingDao::Id);
    return table;
}

bool CompletedOnboardingDao::IsOnboardingCompleted(IDatabase& database, CompletedOnboarding onboarding) {
    return database.GetObjectOrDefault<CompletedOnboardingDao>("Id", onboarding).has_value();
}

bool CompletedOnboardingDao::MarkAsCompleted(IDatabase& database, CompletedOnboarding onboarding) {
    // No lookup comes first, so marking a finished step again simply sends the same key to
    // InsertData.
    CompletedOnboardingDao row;
    row.Id = onboarding;
    return database.InsertData(row);
}

CompletedOnboarding CompletedOnboardingDao::GetCompletedOnboardingFromLegacy(const std::string& key) {
    // Matching is exact and case-sensitive: "firstPlay" gives FirstPlay, while "FirstPlay" reaches
    // the throw.
    if (key == "ExpertUnlockedAlert") return CompletedOnboarding::ExpertUnlockedAlert;
    if (key == "firstPlay") return CompletedOnboarding::FirstPlay;
    if (key == "First_Steps_PackComplete_ReturnedToLobby")
        return CompletedOnboarding::FirstStepsPackCompleteReturnedToLobby;
    if (key == "seenExplanation") return CompletedOnboarding::SeenDailyExplanation;
    throw std::runtime_error("Cannot convert: " + key);
}

}  // namespace Quintara::Persistence
