#pragma once
#include <filesystem>
#include <memory>

#include "engine/net/HttpRequest.h"

namespace Engine {

// HTTP client over a non-blocking transfer engine, driven by the frame loop: Update() is called once per
// frame and moves every running transfer on without blocking; the client starts no thread of its own.
// Completion handlers run only inside Update(), never inside Send(), so always at a later frame.
// Not thread-safe: use it from the frame loop's thread.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // running requests end as Aborted, without their completion handlers being called
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Certificate authorities for HTTPS, as a PEM file, instead of the system store (tests use their own).
    // Applies to requests sent afterwards; an empty path goes back to the system store.
    void SetCaFile(std::filesystem::path caFile);

    // Starts the request. Throws std::invalid_argument for a null request and std::logic_error for one that was
    // sent before. A request that cannot start (a bad header, an unsupported address) is still accepted and
    // completes with its error at the next Update().
    void Send(const std::shared_ptr<HttpRequest>& request);

    // Advances all transfers and delivers the completions of those that ended. Calls from inside a completion
    // handler are ignored.
    void Update();

    // Requests sent and not yet completed.
    std::size_t ActiveCount() const;

private:
    struct Transfer;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
