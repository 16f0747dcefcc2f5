#pragma once
#include "engine/core/Behaviour.h"

namespace KVKit {

// The base of loading-screen objects shown by KVLoadingScreenManager.
class LoadingScreenBase : public Engine::Behaviour {
public:
    virtual void Show() {}
    // Destroys the screen's object through the instance manager (a pooled screen is parked).
    virtual void Hide();
};

}  // namespace KVKit
