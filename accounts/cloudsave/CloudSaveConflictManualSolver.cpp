/*
 * Turns a conflict between two saves into a promise that a view answers later. RequestSolution
 * opens a round, and the three choice methods close it through Resolve, which takes one answer per
 * round.
 */
#include "accounts/cloudsave/CloudSaveConflictManualSolver.h"

#include "framework/errors/KVException.h"
#include "framework/log/LogManagement.h"

namespace Quintara::Accounts {

using Persistence::CloudSaveConflictResult;
using Persistence::CloudSaveConflictSolution;

CloudSaveConflictManualSolver::ResultPromise CloudSaveConflictManualSolver::RequestSolution(
    const Persistence::SaveFileHeader& localHeader, const Persistence::SaveFileHeader& remoteHeader) {
    KVKit::LogManagement::LogInfo(Source, REQUESTING_MESSAGE);
    resolved = false;
    // Whoever waits on the earlier request is answered here, because once the member is replaced
    // nothing could settle that promise.
    if (promise && promise->IsPending())
        promise->Reject(KVKit::KVException(ANOTHER_REQUEST_MESSAGE, KVKit::KVStatusCode::ERROR_OPERATION));
    promise = ResultPromise();
    // A copy: a listener may request again, which replaces the member.
    ResultPromise current = *promise;
    // The new promise and the cleared flag are already in place, so a listener may answer from
    // inside these calls.
    ShowSaveInformationRequested.Invoke(localHeader, remoteHeader);
    ShowPopupRequested.Invoke();
    return current;
}

void CloudSaveConflictManualSolver::SelectLocal() { Resolve(CloudSaveConflictSolution::Local); }
void CloudSaveConflictManualSolver::SelectRemote() { Resolve(CloudSaveConflictSolution::Remote); }
void CloudSaveConflictManualSolver::Cancel() { Resolve(CloudSaveConflictSolution::Cancel); }

void CloudSaveConflictManualSolver::Resolve(CloudSaveConflictSolution solution) {
    if (!promise) {
        KVKit::LogManagement::LogError(Source, NOT_REQUESTED_MESSAGE);
        return;
    }
    if (resolved) {
        KVKit::LogManagement::LogError(Source, RESOLVED_TWICE_MESSAGE);
        return;
    }
    // Set before resolving, so a handler that selects again is refused by the check above.
    resolved = true;
    promise->Resolve(std::make_shared<CloudSaveConflictResult>(solution, true));
}

}  // namespace Quintara::Accounts
