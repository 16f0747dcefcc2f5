#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::GameSignals {

// Sent when the player bought a subscription or lifetime VIP.
class VipStatusChangedSignal : public Signal {
public:
    VipStatusChangedSignal() = default;
    explicit VipStatusChangedSignal(bool isVip) : IsVip(isVip) {}
    bool IsVip = false;
};

}  // namespace Quintara::GameSignals
