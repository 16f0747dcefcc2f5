#pragma once
#include <cstdint>

namespace Quintara::GameSignals {

// Identity of one listener. C++ callables cannot be compared, so an owner keeps a token
// and passes it to AddListener and RemoveListener; the same token registered twice for
// one signal type counts once. Every token made by New() differs from every other.
class SignalListenerToken {
public:
    static SignalListenerToken New();

    std::uint64_t Value() const { return value_; }
    friend bool operator==(SignalListenerToken, SignalListenerToken) = default;

private:
    explicit SignalListenerToken(std::uint64_t value) : value_(value) {}
    std::uint64_t value_;
};

}  // namespace Quintara::GameSignals
