#pragma once
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiEvent.h"
#include "framework/async/Promise.h"
#include "persistence/savearchive/CloudSaveConflictResult.h"
#include "persistence/savearchive/SaveFileHeader.h"

namespace Quintara::Accounts {

// Raised with the local and the remote save's headers, for a view to show them side by side.
class ShowSaveInformationEvent
    : public Engine::UiEvent<const Persistence::SaveFileHeader&, const Persistence::SaveFileHeader&> {};

// A scene component that lets a view decide a cloud-save conflict: a request raises the scene's
// two events (the save information, then the popup), and the view's choice resolves the promise
// the request returned, marked as chosen by a person. One answer per request.
class CloudSaveConflictManualSolver : public Engine::Behaviour {
public:
    static constexpr const char* Source = "CloudSaveConflictManualSolver";
    static constexpr const char* REQUESTING_MESSAGE = "Requesting Solution";
    static constexpr const char* ANOTHER_REQUEST_MESSAGE =
        "Requested another solution. Previous promise is being rejected.";
    static constexpr const char* NOT_REQUESTED_MESSAGE =
        "Promise was not set. Call the 'RequestSolution' method before any action.";
    static constexpr const char* RESOLVED_TWICE_MESSAGE = "Cannot resolve the conflict twice.";

    using ResultPromise = KVKit::Promise<std::shared_ptr<Persistence::CloudSaveConflictResult>>;

    // Scene-wired: the view listens to these.
    Engine::UiEvent<> ShowPopupRequested;
    ShowSaveInformationEvent ShowSaveInformationRequested;

    // A new promise of the person's answer; a previous one still pending is rejected
    // (ERROR_OPERATION). Raises the save information with both headers, then the popup.
    ResultPromise RequestSolution(const Persistence::SaveFileHeader& localHeader,
                                  const Persistence::SaveFileHeader& remoteHeader);

    // Resolve the request with Local, Remote or Cancel. Before a request, or after it was
    // answered, an error is logged and nothing else happens.
    void SelectLocal();
    void SelectRemote();
    void Cancel();

    bool Resolved() const { return resolved; }

private:
    void Resolve(Persistence::CloudSaveConflictSolution solution);

    std::optional<ResultPromise> promise;
    bool resolved = false;
};

}  // namespace Quintara::Accounts
