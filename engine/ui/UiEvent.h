#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace Engine {

// An event of a UI element (a button's click): listeners run in the order they subscribed.
// A listener that unsubscribes itself or others while the event runs is safe; one added during a
// run is first called on the next one.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Keep the returned subscription for as long as the listener should run.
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

    // A listener for the life of the event (the owner wires its own parts).
    void AddPermanentListener(Listener listener) {
        state_->entries.push_back(std::make_shared<Entry>(Entry{std::move(listener), true}));
    }

    void Invoke(Args... args) const {
        const auto snapshot = state_->entries;  // listeners may change the list while they run
        for (const auto& e : snapshot)
            if (e->live) e->listener(args...);
    }

    void RemoveAllListeners() {
        for (auto& e : state_->entries) e->live = false;
        state_->entries.clear();
    }
    std::size_t ListenerCount() const { return state_->entries.size(); }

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
