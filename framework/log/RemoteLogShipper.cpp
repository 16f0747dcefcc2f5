/*
 * Queues records on whichever thread logs them and sends them from the frame loop. The callback
 * installed by the constructor ends in Accept, which adds to a State guarded by its mutex; Update
 * takes that queue and starts the requests. A record counts as pending, then as running until its
 * request settles, and the sum of both is what the MaxInFlight bound limits.
 */
#include "framework/log/RemoteLogShipper.h"

#include "engine/core/Runtime.h"
#include "framework/app/KVSettings.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogManagement.h"

namespace KVKit {
namespace {

// A token is sent as a header value: printable ASCII without blanks.
bool UsableToken(const std::string& token) {
    if (token.empty()) return false;
    for (unsigned char c : token)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

}  // namespace

RemoteLogShipper::RemoteLogShipper(Engine::Runtime* runtime) : runtime_(runtime) {
    LogConfig::DatadogBaseURL = KVSettings::Get(URL_SETTING).value_or(std::string());
    LogConfig::DatadogAPIKey = KVSettings::Get(TOKEN_SETTING).value_or(std::string());
    // Holds State weakly: a call that arrives after the shipper's end does nothing, and one
    // already under way keeps State alive until Accept returns.
    LogManagement::SetRemoteShipper([weak = std::weak_ptr<State>(state_)](const Log& record, const std::string& guid) {
        if (auto state = weak.lock()) Accept(*state, record, guid);
    });
    if (runtime_) hook_ = runtime_->AddPollHook([this] { Update(); });
}

RemoteLogShipper::~RemoteLogShipper() {
    LogManagement::SetRemoteShipper(nullptr);
    if (runtime_ && hook_) runtime_->RemoveHook(hook_);
}

bool RemoteLogShipper::IsConfigured() {
    const auto& url = LogConfig::DatadogBaseURL;
    return url.rfind("https://", 0) == 0 && url.size() > 8 && UsableToken(LogConfig::DatadogAPIKey);
}

void RemoteLogShipper::Accept(State& state, const Log& record, const std::string& guid) {
    bool warn = false;
    {
        std::lock_guard lock(state.mutex);
        if (!IsConfigured()) {
            // The flag is read and set under the lock, so of several threads arriving together
            // just one warns.
            warn = !state.warnedUnconfigured;
            state.warnedUnconfigured = true;
        } else if (state.pending.size() + state.running >= MaxInFlight) {
            ++state.dropped;
        } else {
            state.pending.emplace_back(record, guid);
        }
    }
    // Source type Logs: this line is never shipped itself.
    if (warn)
        LogManagement::LogWarning(
            "LogDatalog", "Remote log shipping is on, but no HTTPS intake address and token are set; nothing is sent.",
            SourceTypes::Logs);
}

void RemoteLogShipper::Update() {
    std::vector<LogDatadog> starting;
    {
        std::lock_guard lock(state_->mutex);
        starting.swap(state_->pending);
        // Raised under the same lock that empties pending, so the sum never dips: 30 pending and 2
        // running become 0 and 32, and Accept still sees a full queue.
        state_->running += starting.size();
    }
    for (const auto& record : starting) {
        auto finished = [weak = std::weak_ptr<State>(state_)] {
            if (auto state = weak.lock()) {
                std::lock_guard lock(state->mutex);
                --state->running;
            }
        };
        // Nobody waits for the result; a failure must not come back as an unhandled rejection,
        // whose log line would be shipped and fail in turn.
        record.PublishLog(client_).Finally(finished).Catch([](const std::exception&) {});
    }
    client_.Update();
}

std::size_t RemoteLogShipper::InFlight() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending.size() + state_->running;
}

std::size_t RemoteLogShipper::Dropped() const {
    std::lock_guard lock(state_->mutex);
    return state_->dropped;
}

}  // namespace KVKit
