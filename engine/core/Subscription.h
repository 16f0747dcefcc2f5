#pragma once
#include <functional>
#include <utility>

namespace Engine {

// The holder's share of a listener registration: the registration ends when this is destroyed,
// reassigned or unsubscribed, whichever comes first. Move-only. The source hands it out with a
// cancel that checks the source is still there, so a subscription may outlive its source.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    // Ends the registration now; later calls do nothing.
    void Unsubscribe() {
        if (cancel_) std::exchange(cancel_, nullptr)();
    }
    bool Active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

}  // namespace Engine
