#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class HttpClient;

enum class HttpMethod { Get, Post };

// Why a transfer failed. HTTP error statuses (404, 500 …) are not transport errors: they come with
// HttpErrorKind::None and the status code in the result.
enum class HttpErrorKind {
    None,
    CouldNotConnect,  // refused, unreachable or unresolvable host
    Timeout,          // the connect or the total time-out ran out
    Aborted,          // Abort() was called, or the client shut down
    Other,            // any other failure (bad address, TLS, broken answer …); see errorMessage
};

// Header lines in the order they are sent or were received.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResult {
    long statusCode = 0;  // 0 when no answer arrived
    HttpHeaders headers;  // headers of the final answer (interim 100 Continue answers dropped)
    std::string body;     // raw bytes of the answer body
    HttpErrorKind error = HttpErrorKind::None;
    std::string errorMessage;  // the transport's own message when error is not None

    bool HasTransportError() const { return error != HttpErrorKind::None; }
    // The value of the first header with this name, compared without regard to case.
    std::optional<std::string> FindHeader(std::string_view name) const;
};

struct HttpProgress {
    std::uint64_t bytesDownloaded = 0;
    std::uint64_t downloadTotal = 0;  // 0 while the size is unknown
    std::uint64_t bytesUploaded = 0;
    std::uint64_t uploadTotal = 0;
};

// One HTTP transfer. Fill in the fields, hand it to HttpClient::Send, then poll IsDone() or wait for the
// completion handler, which the client calls once from a later HttpClient::Update on the frame loop's thread.
// The fields are read when the request is sent; changing them afterwards has no effect on the transfer.
class HttpRequest {
public:
    using CompletionHandler = std::function<void(HttpRequest&)>;

    HttpRequest(HttpMethod requestMethod, std::string requestUrl) : method(requestMethod), url(std::move(requestUrl)) {}

    HttpMethod method;
    std::string url;                              // http:// or https:// only
    HttpHeaders headers;                          // names and values must not hold CR or LF
    std::string body;                             // sent as the raw body of a POST; ignored by GET
    std::chrono::milliseconds connectTimeout{0};  // 0: the transport's default
    std::chrono::milliseconds totalTimeout{0};    // 0: no limit
    CompletionHandler onCompleted;

    // Sets a header, replacing an earlier one of the same name (without regard to case) in its place.
    void SetHeader(std::string name, std::string value);

    bool IsRunning() const { return state_ == State::Running; }
    bool IsDone() const { return state_ == State::Done; }
    const HttpResult& Result() const { return result_; }
    // Bytes moved so far; readable while the transfer runs.
    const HttpProgress& Progress() const { return progress_; }

    // Stops the transfer; it completes with HttpErrorKind::Aborted at the next HttpClient::Update.
    // Does nothing once the request is done.
    void Abort() { abortRequested_ = true; }
    bool AbortRequested() const { return abortRequested_; }

private:
    friend class HttpClient;
    enum class State { Idle, Running, Done };
    State state_ = State::Idle;
    bool abortRequested_ = false;
    HttpResult result_;
    HttpProgress progress_;
};

}  // namespace Engine
