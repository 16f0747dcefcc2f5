#pragma once

namespace Quintara::GameSignals {

// Base of every event sent through the signal dispatcher. Listeners are chosen by the
// exact run-time type of the signal, so the destructor is virtual to make it polymorphic.
class Signal {
public:
    virtual ~Signal() = default;

protected:
    Signal() = default;
    Signal(const Signal&) = default;
    Signal& operator=(const Signal&) = default;
};

}  // namespace Quintara::GameSignals
