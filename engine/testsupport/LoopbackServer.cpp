#include "engine/testsupport/LoopbackServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Engine::Testing {

std::optional<std::string> LoopbackRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // The sizes must match first, because std::equal reads as many characters of name as key
        // has. The comparison takes unsigned char since std::tolower is undefined for negative
        // values.
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(),
                       [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            return value;
    }
    return std::nullopt;
}

bool MakeCertificate(const std::filesystem::path& certificate, const std::filesystem::path& privateKey) {
    // The paths stand between single quotes for the shell, so spaces in them are fine but a single
    // quote would end the argument early.
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        privateKey.string() + "' -out '" + certificate.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct LoopbackServer::Impl {
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    std::thread thread;
    int port = -1;
    std::atomic<int> requestCount{0};

    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Handler> handlers;  // (method, path)
    std::condition_variable released;
    bool stallsReleased = false;

    void Dispatch(const httplib::Request& in, httplib::Response& out) {
        // Counted before the lookup, so requests that end in 404 and those still held by a stall
        // count too.
        ++requestCount;
        // The handler is copied under the lock and called without it. A stalled handler takes the
        // same mutex itself and would deadlock otherwise, and a handler replaced meanwhile stays
        // alive through the copy.
        Handler handler;
        {
            std::lock_guard lock(mutex);
            const auto it = handlers.find({in.method, in.path});
            if (it != handlers.end()) handler = it->second;
        }
        if (!handler) {
            out.status = 404;
            out.set_content("not found", "text/plain");
            return;
        }
        LoopbackRequest request{in.method, in.path, in.body, {}};
        for (const auto& [key, value] : in.headers) request.headers.emplace_back(key, value);
        LoopbackResponse response;
        handler(request, response);
        out.status = response.status;
        for (const auto& [key, value] : response.headers) out.set_header(key.c_str(), value);
        out.set_content(response.body, response.contentType.c_str());
    }

    void Start() {
        auto dispatch = [this](const httplib::Request& in, httplib::Response& out) { Dispatch(in, out); };
        server->Get(".*", dispatch);
        server->Post(".*", dispatch);
        // Bound before the thread starts, so the port is fixed by the time a constructor returns
        // and can be read without the lock.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("the loopback server could not bind to 127.0.0.1");
        // The socket already listens; the thread only accepts.
        thread = std::thread([this] { server->listen_after_bind(); });
        // stop() does nothing before the accept loop runs, so wait for it to make the destructor reliable.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Add(std::string method, std::string path, Handler handler) {
        std::lock_guard lock(mutex);
        // A second handler for the same method and path replaces the first.
        handlers[{std::move(method), std::move(path)}] = std::move(handler);
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
    impl_->Start();
}

LoopbackServer::LoopbackServer(const TlsFiles& tls) : impl_(std::make_unique<Impl>()) {
    auto server = std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.privateKey.c_str());
    if (!server->is_valid()) throw std::runtime_error("the loopback server could not load its certificate");
    impl_->server = std::move(server);
    impl_->tls = true;
    impl_->Start();
}

LoopbackServer::~LoopbackServer() {
    // Stalls go first: a handler still waiting would keep its server thread busy, and the join
    // below would not end.
    ReleaseStalls();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackServer::Port() const { return impl_->port; }

std::string LoopbackServer::Url(std::string_view path) const {
    return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port) + std::string(path);
}

void LoopbackServer::Get(std::string path, Handler handler) { impl_->Add("GET", std::move(path), std::move(handler)); }

void LoopbackServer::Post(std::string path, Handler handler) {
    impl_->Add("POST", std::move(path), std::move(handler));
}

void LoopbackServer::Stall(std::string path, std::string body) {
    // The handler holds the Impl, not the LoopbackServer; it stays valid because the destructor
    // joins the server before impl_ goes.
    Impl* d = impl_.get();
    Get(std::move(path), [d, body = std::move(body)](const LoopbackRequest&, LoopbackResponse& response) {
        std::unique_lock lock(d->mutex);
        d->released.wait(lock, [d] { return d->stallsReleased; });
        response.body = body;
    });
}

void LoopbackServer::ReleaseStalls() {
    {
        std::lock_guard lock(impl_->mutex);
        // The flag is not set back, so a stall requested after the release answers at once.
        impl_->stallsReleased = true;
    }
    impl_->released.notify_all();
}

int LoopbackServer::RequestCount() const { return impl_->requestCount.load(); }

}  // namespace Engine::Testing
