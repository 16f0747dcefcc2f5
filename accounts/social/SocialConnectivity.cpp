/*
 * Answers whether the network is reachable by running one HTTP probe at a time. Check replies from
 * a fresh result or queues the callback, and Finish ends every probe by storing the result and
 * releasing the queue.
 */
#include "accounts/social/SocialConnectivity.h"

#include "engine/core/Time.h"
#include "framework/app/KVSettings.h"
#include "framework/net/WebRequests.h"

namespace Quintara::Accounts {

void SocialConnectivity::Check(std::function<void(bool)> callback) {
    const double now = Engine::Time::unscaledTime;
    if (tested_ && !running_ && now - lastTime_ < REUSE_SECONDS) {
        if (callback) callback(lastResult_);
        return;
    }
    if (callback) waiting_.push_back(std::move(callback));
    if (running_) return;
    running_ = true;
    // Freshness counts from the start of the probe, so an answer that took 1.5 seconds is already
    // stale on arrival.
    lastTime_ = now;
    const std::string url = KVKit::KVSettings::Get(PROBE_URL_SETTING).value_or("");
    if (url.empty()) {
        Finish(false);
        return;
    }
    ++requestsSent_;
    std::weak_ptr<bool> alive = alive_;
    try {
        KVKit::WebRequests::GetRequest(
            url, {},
            [this, alive](Engine::HttpRequest& request) {
                // The request can outlive this object; the expired token stops the lambda before
                // it touches the raw pointer.
                if (alive.expired()) return;
                const long status = request.Result().statusCode;
                Finish(!request.Result().HasTransportError() && status >= 200 && status <= 298);
            },
            TIMEOUT_SECONDS);
    } catch (const std::exception&) {
        // Without this, running_ would stay true and later callbacks would queue with no probe to
        // answer them.
        Finish(false);
    }
}

bool SocialConnectivity::LastResultRefreshing() {
    if (!running_ && (!tested_ || Engine::Time::unscaledTime - lastTime_ >= REUSE_SECONDS)) Check(nullptr);
    return lastResult_;
}

void SocialConnectivity::Finish(bool connected) {
    running_ = false;
    tested_ = true;
    lastResult_ = connected;
    // Callbacks may call Check again, so the queue is emptied before the loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& callback : waiting) callback(connected);
}

}  // namespace Quintara::Accounts
