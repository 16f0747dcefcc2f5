#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "framework/log/LogDatadog.h"

namespace Engine {
class Runtime;
}

namespace KVKit {

// Ships framework log records to the remote log intake while LogConfig::ShouldSendToDatadog is on.
// The intake's address and client token are run-time settings (KVSettings) read when the shipper is
// made; without an HTTPS address and a token nothing is ever sent. Records are built on the logging
// thread and sent from the frame loop (the poll phase), one request per record; at most
// MaxInFlight records wait or run at once, and records beyond that are dropped, so a slow or failing
// intake costs the game neither time nor unbounded memory. Results are not observed.
class RemoteLogShipper {
public:
    static constexpr const char* URL_SETTING = "QUINTARA_REMOTE_LOG_URL";
    static constexpr const char* TOKEN_SETTING = "QUINTARA_REMOTE_LOG_TOKEN";
    static constexpr std::size_t MaxInFlight = 32;

    // Reads the settings into LogConfig, takes over LogManagement's remote shipping and, when a frame
    // loop exists, sends from its poll phase. One shipper at a time.
    explicit RemoteLogShipper(Engine::Runtime* runtime);
    ~RemoteLogShipper();  // stops shipping; requests still running are abandoned
    RemoteLogShipper(const RemoteLogShipper&) = delete;
    RemoteLogShipper& operator=(const RemoteLogShipper&) = delete;

    // Whether an HTTPS intake address and a usable token are set.
    static bool IsConfigured();

    // Starts the records handed over since the last call and moves running requests on.
    void Update();

    Engine::HttpClient& Client() { return client_; }
    // Records waiting or running.
    std::size_t InFlight() const;
    // Records dropped because MaxInFlight were already waiting or running.
    std::size_t Dropped() const;

private:
    // Shared with the log's callback, which may run on another thread while the shipper ends.
    struct State {
        std::mutex mutex;
        std::vector<LogDatadog> pending;
        std::size_t running = 0;
        std::size_t dropped = 0;
        bool warnedUnconfigured = false;
    };
    static void Accept(State& state, const Log& record, const std::string& guid);

    Engine::HttpClient client_;
    Engine::Runtime* runtime_;
    int hook_ = 0;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace KVKit
