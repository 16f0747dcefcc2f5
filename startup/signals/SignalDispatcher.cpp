#include "startup/signals/SignalDispatcher.h"

#include <algorithm>
#include <utility>

namespace Quintara::GameSignals {

// Marks a type as dispatching for the length of one delivery. Leaving the scope, also by an
// exception from a listener, releases the mark and compacts the list once the outermost
// dispatch of the type has ended.
class SignalDispatcher::DispatchScope {
public:
    DispatchScope(SignalDispatcher& owner, std::type_index type) : owner_(owner), type_(type) {
        ++owner_.delegatesLock_[type_];
    }
    ~DispatchScope() {
        auto it = owner_.delegatesLock_.find(type_);
        if (it != owner_.delegatesLock_.end() && --it->second <= 0) {
            owner_.delegatesLock_.erase(it);
        }
        owner_.RemoveAllNull(type_);
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    SignalDispatcher& owner_;
    std::type_index type_;
};

SignalDispatcher::~SignalDispatcher() { Clear(); }

void SignalDispatcher::AddListener(std::type_index type, SignalListenerToken token, SignalWrapper wrapper) {
    auto& pairs = delegateCache_[token.Value()];
    auto& list = delegates_[type];
    for (const auto& pair : pairs) {
        if (pair.Type == type) {
            return;  // already registered for this type
        }
    }
    auto registration = std::make_shared<Registration>(Registration{token, std::move(wrapper)});
    pairs.push_back(DelegatePair{type, registration});
    list.push_back(std::move(registration));
}

void SignalDispatcher::RemoveListener(std::type_index type, SignalListenerToken token) {
    if (!TryGetInternalDelegate(type, token) || !delegates_.contains(type)) {
        return;
    }
    RemoveInternalDelegate(type, token);
    RemoveAllNull(type);
}

void SignalDispatcher::Dispatch(std::type_index type, const Signal* signal) {
    if (!delegates_.contains(type)) {
        return;
    }
    const std::uint64_t generation = generation_;
    DispatchScope scope(*this, type);
    for (std::size_t i = 0;; ++i) {
        // Looked up again on every step: listeners may add, remove or clear meanwhile.
        auto it = delegates_.find(type);
        if (generation != generation_ || it == delegates_.end() || i >= it->second.size()) {
            break;
        }
        // A copy keeps the registration alive while it runs, even if it removes itself.
        Slot slot = it->second[i];
        if (slot) {
            slot->Wrapper(signal);
        }
    }
}

void SignalDispatcher::Clear() {
    // Emptied before the registrations are freed: a listener's captures may end subscriptions
    // to this dispatcher as they go, and those find nothing left to remove.
    auto delegates = std::exchange(delegates_, {});
    auto delegateCache = std::exchange(delegateCache_, {});
    ++generation_;
}

void SignalDispatcher::Dispose() { Clear(); }

SignalDispatcher::Slot SignalDispatcher::TryGetInternalDelegate(std::type_index type, SignalListenerToken token) const {
    auto it = delegateCache_.find(token.Value());
    if (it == delegateCache_.end()) {
        return nullptr;
    }
    for (const auto& pair : it->second) {
        if (pair.Type == type) {
            return pair.Delegate;
        }
    }
    return nullptr;
}

void SignalDispatcher::RemoveInternalDelegate(std::type_index type, SignalListenerToken token) {
    const Slot registration = TryGetInternalDelegate(type, token);
    auto& list = delegates_[type];
    auto slot = std::find(list.begin(), list.end(), registration);
    if (slot != list.end()) {
        slot->reset();
    }
    auto cache = delegateCache_.find(token.Value());
    auto& pairs = cache->second;
    pairs.erase(
        std::find_if(pairs.begin(), pairs.end(), [type](const DelegatePair& pair) { return pair.Type == type; }));
    if (pairs.empty()) {
        delegateCache_.erase(cache);
    }
}

bool SignalDispatcher::IsDelegateListLocked(std::type_index type) const {
    auto it = delegatesLock_.find(type);
    return it != delegatesLock_.end() && it->second > 0;
}

void SignalDispatcher::RemoveAllNull(std::type_index type) {
    if (IsDelegateListLocked(type)) {
        return;
    }
    auto it = delegates_.find(type);
    if (it == delegates_.end()) {
        return;
    }
    std::erase(it->second, nullptr);
    if (it->second.empty()) {
        delegates_.erase(it);
    }
}

}  // namespace Quintara::GameSignals
