#include "startup/signals/SignalListenerToken.h"

namespace Quintara::GameSignals {

SignalListenerToken SignalListenerToken::New() {
    // Main thread only, like the dispatcher itself.
    static std::uint64_t next = 0;
    return SignalListenerToken(++next);
}

}  // namespace Quintara::GameSignals
