#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace KVKit {

// A small multicast event: handlers run in subscription order. Subscribe returns a token for
// Unsubscribe; SubscribeScoped returns a subscription that ends the handler with its holder. A
// handler removed during Invoke is not called later in that Invoke, and one added during Invoke
// waits for the next. Main thread only.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy holds the same handlers in a list of its own (a handler removed from one is skipped
    // by both); scoped subscriptions stay with the list they came from, so an event assigned over
    // drops them with its old handlers.
    Event(const Event& other) : state_(std::make_shared<State>(*other.state_)) {}
    Event& operator=(const Event& other) {
        if (this != &other) state_ = std::make_shared<State>(*other.state_);
        return *this;
    }

    int Subscribe(Handler handler) {
        if (!handler) return 0;
        const int token = state_->nextToken++;
        state_->entries.push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        return token;
    }

    // Keep the returned subscription for as long as the handler should run; it may outlive the
    // event. An empty handler gives an inactive subscription.
    [[nodiscard]] Engine::Subscription SubscribeScoped(Handler handler) {
        const int token = Subscribe(std::move(handler));
        if (token == 0) return {};
        return Engine::Subscription([weakState = std::weak_ptr<State>(state_), token] {
            if (auto state = weakState.lock()) Remove(*state, token);
        });
    }

    void Unsubscribe(int token) { Remove(*state_, token); }

    void Invoke(Args... args) const {
        auto snapshot = state_->entries;
        for (const auto& entry : snapshot)
            if (!entry->removed) entry->handler(args...);
    }

    int Count() const { return static_cast<int>(state_->entries.size()); }

private:
    struct Entry {
        int token;
        Handler handler;
        bool removed = false;
    };
    // Shared with the scoped subscriptions, which hold it weakly.
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        int nextToken = 1;
    };

    static void Remove(State& state, int token) {
        for (auto it = state.entries.begin(); it != state.entries.end(); ++it)
            if ((*it)->token == token) {
                (*it)->removed = true;
                state.entries.erase(it);
                return;
            }
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace KVKit
