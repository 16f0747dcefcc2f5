#pragma once
#include <string>

#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// The one-time onboarding steps; a step is done when its row exists.
enum class CompletedOnboarding {
    ExpertUnlockedAlert = 0,
    FirstPlay = 1,
    FirstStepsPackCompleteReturnedToLobby = 2,
    SeenDailyExplanation = 3
};

class CompletedOnboardingDao {
public:
    CompletedOnboarding Id = CompletedOnboarding::ExpertUnlockedAlert;

    static const TableInfo& Table();

    static bool IsOnboardingCompleted(IDatabase& database, CompletedOnboarding onboarding);
    // False when the row could not be written (the database logged why).
    static bool MarkAsCompleted(IDatabase& database, CompletedOnboarding onboarding);
    // Converts a settings key of the previous generation; any other key throws
    // std::runtime_error("Cannot convert: <key>").
    static CompletedOnboarding GetCompletedOnboardingFromLegacy(const std::string& key);
};

}  // namespace Quintara::Persistence
