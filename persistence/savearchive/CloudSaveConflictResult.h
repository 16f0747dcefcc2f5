#pragma once

namespace Quintara::Persistence {

// How a cloud-save conflict between the local save and the cloud save ends.
enum class CloudSaveConflictSolution { Cancel = 0, Local = 1, Remote = 2, Ignore = 3 };

// The answer of the game's save manager to a conflict: the solution and whether a person chose it.
class CloudSaveConflictResult {
public:
    CloudSaveConflictResult() = default;
    CloudSaveConflictResult(CloudSaveConflictSolution solution, bool solutionByUser)
        : Solution(solution), SolutionByUser(solutionByUser) {}

    CloudSaveConflictSolution Solution = CloudSaveConflictSolution::Cancel;
    bool SolutionByUser = false;
};

}  // namespace Quintara::Persistence
