#pragma once
#include "framework/async/CancellationToken.h"

namespace Quintara::Tutorial {

class GuidedTutorialGraphics;

// A one-shot flag that a step waits on: MoveNextStep sets it (a bubble's close, a tracked line
// solved), and the tutorial's AwaitFinishStep goes on once it is set.
class AwaiterMoveNextStep {
public:
    explicit AwaiterMoveNextStep(KVKit::AsyncTools::CancellationToken cancellation) : token(cancellation) {}

    void MoveNextStep() { finishedCurrentStep = true; }
    bool FinishedCurrentStep() const { return finishedCurrentStep; }
    const KVKit::AsyncTools::CancellationToken& Token() const { return token; }

private:
    bool finishedCurrentStep = false;
    KVKit::AsyncTools::CancellationToken token;
};

}  // namespace Quintara::Tutorial
