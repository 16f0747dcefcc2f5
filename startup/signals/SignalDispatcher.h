#pragma once
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::GameSignals {

// The game's signal dispatcher, registered in GameServices under ISignalDispatcher.
//
// Each signal type keeps an ordered list of registrations. Removing a listener empties its
// slot; the list is compacted only when no dispatch of its type is running, so the index
// of a running dispatch (and of every dispatch nested in it) stays valid. A dispatch reads
// the list length on every step, so listeners appended meanwhile are reached in order.
class SignalDispatcher : public ISignalDispatcher {
public:
    SignalDispatcher() = default;
    SignalDispatcher(const SignalDispatcher&) = delete;
    SignalDispatcher& operator=(const SignalDispatcher&) = delete;
    ~SignalDispatcher() override;

    using ISignalDispatcher::AddListener;
    using ISignalDispatcher::Dispatch;
    using ISignalDispatcher::RemoveListener;

    void Clear() override;
    void Dispose() override;

    // Whether the type has an entry at all (an entry outlives its last listener only while
    // a dispatch of the type runs).
    bool HasEntry(std::type_index type) const { return delegates_.contains(type); }

protected:
    void AddListener(std::type_index type, SignalListenerToken token, SignalWrapper wrapper) override;
    void RemoveListener(std::type_index type, SignalListenerToken token) override;
    void Dispatch(std::type_index type, const Signal* signal) override;

private:
    struct Registration {
        SignalListenerToken Token;
        SignalWrapper Wrapper;
    };
    using Slot = std::shared_ptr<Registration>;  // null: removed while its type was dispatching

    struct DelegatePair {
        std::type_index Type;
        Slot Delegate;
    };

    class DispatchScope;

    Slot TryGetInternalDelegate(std::type_index type, SignalListenerToken token) const;
    void RemoveInternalDelegate(std::type_index type, SignalListenerToken token);
    bool IsDelegateListLocked(std::type_index type) const;
    void RemoveAllNull(std::type_index type);

    std::unordered_map<std::type_index, std::vector<Slot>> delegates_;
    std::unordered_map<std::uint64_t, std::vector<DelegatePair>> delegateCache_;
    // Number of dispatches of the type running now (nested ones included).
    std::unordered_map<std::type_index, int> delegatesLock_;
    // Bumped by Clear, so a dispatch running across a Clear calls nobody registered before it.
    std::uint64_t generation_ = 0;
};

}  // namespace Quintara::GameSignals
