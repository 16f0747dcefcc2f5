#pragma once
#include <string>

#include "startup/signals/Signal.h"

namespace Quintara::Special {

// A special package was bought (or its reward reset): the special map selects its card.
class SpecialPackageBoughtSignal : public GameSignals::Signal {
public:
    std::string PackageId;
};

}  // namespace Quintara::Special
