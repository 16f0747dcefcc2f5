#pragma once
#include <functional>

namespace KVKit {

// One entry of the back-key stack: what runs, and whether the entry removes itself when it runs.
struct KVBackKeyAction {
    KVBackKeyAction(std::function<void()> action, bool shouldPopAutomatically)
        : Action(std::move(action)), ShouldPopAutomatically(shouldPopAutomatically) {}

    std::function<void()> Action;
    bool ShouldPopAutomatically = false;
};

}  // namespace KVKit
