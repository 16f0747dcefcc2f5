#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quintara::Accounts {

// The social module's test of the connection to the outside world: a GET of a fixed public
// address (the setting "QUINTARA_CONNECTIVITY_PROBE_URL") that passes on a status from 200 to 298.
// It never blocks the frame: the request runs on the frame loop's HTTP client and the answer
// comes later. An answer is reused for one second, and tests asked while one runs share it.
// Main thread.
class SocialConnectivity {
public:
    static constexpr const char* PROBE_URL_SETTING = "QUINTARA_CONNECTIVITY_PROBE_URL";
    static constexpr int TIMEOUT_SECONDS = 5;
    static constexpr double REUSE_SECONDS = 1.0;

    // The callback receives the answer (at once when one is fresh).
    void Check(std::function<void(bool)> callback);
    // The last answer (false before the first), starting a new test when it is stale.
    bool LastResultRefreshing();
    int RequestsSent() const { return requestsSent_; }

private:
    void Finish(bool connected);

    bool tested_ = false;
    bool running_ = false;
    bool lastResult_ = false;
    double lastTime_ = 0.0;
    int requestsSent_ = 0;
    std::vector<std::function<void(bool)>> waiting_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quintara::Accounts
