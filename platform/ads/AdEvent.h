#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace Platform::Zandrel {

// One callback list of an ad adapter: Add returns a token for Remove; handlers run in the order
// they were added, and one removed while the event runs is not called after that. Main thread only.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        if (!handler) return 0;
        const int token = nextToken_++;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        return token;
    }
    void Remove(int token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->token == token) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
    }
    void Invoke(Args... args) const {
        const auto snapshot = entries_;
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

}  // namespace Platform::Zandrel
