#pragma once
#include "framework/async/Task.h"

namespace Quintara::SceneManagement {

// The loading scene: a transition that replaces every open scene, or an overlay above the
// current one. Touch and the back key are locked while it is shown.
class ILoadingIndicator {
public:
    virtual ~ILoadingIndicator() = default;
    // Completes when the transition scene has loaded.
    virtual KVKit::Task<void> SceneTransitionLoading() = 0;
    // Completes when the overlay has loaded, at once when a loading is already shown.
    virtual KVKit::Task<void> InSceneActionLoading() = 0;
    virtual void Hide() = 0;
    virtual bool IsLoadingActive() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::SceneManagement
