#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace KVKit {

// A small multicast event: handlers run in subscription order. Subscribe returns a token for
// Unsubscribe; a handler removed during Invoke is not called later in that Invoke, and one added
// during Invoke waits for the next. Main thread only.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        if (!handler) return 0;
        const int token = nextToken_++;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        return token;
    }

    void Unsubscribe(int token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->token == token) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
    }

    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (const auto& entry : snapshot)
            if (!entry->removed) entry->handler(args...);
    }

    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        int token;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextToken_ = 1;
};

}  // namespace KVKit
