#pragma once
#include "framework/async/Promise.h"

namespace KVKit {

// Asks the player for consent at start-up. The promise settles once the player has answered;
// recording the answer (IPrivacyPolicy::SetConsent) is the solver's business.
class IUserConsentSolver {
public:
    virtual ~IUserConsentSolver() = default;
    virtual Promise<void> SolveConsent() = 0;
};

}  // namespace KVKit
