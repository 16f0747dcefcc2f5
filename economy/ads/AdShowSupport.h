#pragma once
#include <functional>
#include <memory>
#include <string>

namespace KVKit {
class KVStopWatch;
}

namespace Quintara::Economy::Ads {

// What both ad controllers do around the network: the delayed load with its back-off, the
// marketing SDK's incentivized-ad reports (their failures are swallowed) and the game's audio
// mute, kept in pairs so that audio never stays silenced nor is unmuted twice.
class AdShowSupport {
public:
    // The ad partner the marketing SDK is told about.
    static constexpr const char* AdPartner = "AppLovin";

    AdShowSupport() = default;
    AdShowSupport(const AdShowSupport&) = delete;
    AdShowSupport& operator=(const AdShowSupport&) = delete;
    ~AdShowSupport();

    bool IsRequesting() const { return isRequesting_; }
    int RequestCount() const { return requestCount_; }
    // Starts a load after the back-off wait unless one is under way: `load` runs when the wait
    // is over, unless Cancel came first.
    void StartLoad(std::function<void()> load);
    // The load ended, well or badly; after a success the back-off starts again from its first wait.
    void LoadEnded(bool succeeded);
    // Stops a load that is still waiting.
    void Cancel();

    void Mute();
    // Unmutes only what Mute silenced.
    void Unmute();
    bool Muted() const { return muted_; }

    static void ReportRequested();
    static void ReportBegan();
    static void ReportFinished();

private:
    bool isRequesting_ = false;
    int requestCount_ = 0;
    bool muted_ = false;
    std::shared_ptr<KVKit::KVStopWatch> wait_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quintara::Economy::Ads
