#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Testing {

struct LoopbackRequest {
    std::string method;  // "GET", "POST" …
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // The first header with this name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

struct LoopbackResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
};

// A throw-away self-signed certificate for 127.0.0.1 (PEM files), made with the openssl command;
// false when that command is not available.
bool MakeCertificate(const std::filesystem::path& certificate, const std::filesystem::path& privateKey);

// An HTTP server on 127.0.0.1 at a free port, answering on its own thread for the life of the object.
// Handlers are matched by method and exact path and may be added at any time; anything else gets 404.
// Handlers run on the server's threads.
class LoopbackServer {
public:
    using Handler = std::function<void(const LoopbackRequest&, LoopbackResponse&)>;

    struct TlsFiles {
        std::filesystem::path certificate;  // PEM
        std::filesystem::path privateKey;   // PEM, unencrypted
    };

    LoopbackServer();  // plain HTTP; listening when it returns; throws std::runtime_error when it cannot bind
    explicit LoopbackServer(const TlsFiles& tls);  // HTTPS with this certificate
    ~LoopbackServer();                             // releases stalled handlers, then stops and joins the server
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    std::string Url(std::string_view path) const;  // "http(s)://127.0.0.1:<port>" followed by path

    void Get(std::string path, Handler handler);
    void Post(std::string path, Handler handler);
    // A GET handler that holds its answer back until ReleaseStalls() (or the end of the server), then answers
    // 200 with the body given. No sleeping: the test ends as soon as it releases.
    void Stall(std::string path, std::string body = {});
    void ReleaseStalls();

    // Requests answered or being answered so far, on any path.
    int RequestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::Testing
