#pragma once
#include "engine/core/Behaviour.h"

namespace Quintara::Nonogram {

// Counts how often the app regained focus.
class ApplicationHooks : public Engine::Behaviour {
public:
    int GotFocusAmount = 0;
    void Reset() { GotFocusAmount = 0; }

protected:
    void OnApplicationFocus(bool focused) override {
        if (focused) ++GotFocusAmount;
    }
};

}  // namespace Quintara::Nonogram
