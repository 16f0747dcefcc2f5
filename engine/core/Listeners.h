#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace Engine {

// A list of listeners of one engine notification, called in the order they subscribed. A
// listener may end its own or another subscription while the list runs; one added during a run
// is first called on the next one. A subscription may outlive the list.
template <class... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto state = weakState.lock();
            auto e = weakEntry.lock();
            if (!state || !e) return;
            e->live = false;
            std::erase(state->entries, e);
        });
    }

    // Calls every listener through `call(listener)`, so that the caller decides how a throwing
    // listener is handled.
    template <class Call>
    void ForEach(Call&& call) const {
        const auto snapshot = state_->entries;
        for (const auto& e : snapshot)
            if (e->live) call(e->listener);
    }

    // A listener for the life of the list (an owner wiring its own parts).
    void AddPermanent(Listener listener) {
        state_->entries.push_back(std::make_shared<Entry>(Entry{std::move(listener), true}));
    }

    // Calls every listener with `args`.
    void Invoke(Args... args) const {
        ForEach([&](const Listener& listener) { listener(args...); });
    }

    // Ends every subscription.
    void Clear() {
        for (auto& e : state_->entries) e->live = false;
        state_->entries.clear();
    }

    std::size_t Count() const { return state_->entries.size(); }

private:
    struct Entry {
        Listener listener;
        bool live;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Engine
