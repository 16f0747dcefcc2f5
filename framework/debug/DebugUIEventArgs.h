#pragma once

namespace KVKit {

// Whether the logs view was just enabled or disabled.
class DebugUIEventArgs {
public:
    explicit DebugUIEventArgs(bool isEnabled) : isEnabled_(isEnabled) {}
    bool IsEnabled() const { return isEnabled_; }

private:
    bool isEnabled_;
};

}  // namespace KVKit
