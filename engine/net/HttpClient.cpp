/*
 * Runs HTTP requests through libcurl's multi interface, a little further with each Update call and
 * without blocking. Send wraps a request in a Transfer and sets up its curl handle; a failure at
 * that point is stored and reported later like other results. Update drives curl, whose callbacks
 * write body, headers and progress straight into the request, then finishes the ended transfers,
 * removes them and calls their completion handlers. The list of transfers has no lock, so Send,
 * Update and the handlers belong on one thread.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Runtime.h"
#include "engine/net/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

namespace {

// Valid once StartTransport has succeeded, which every handle and header list comes after.
const CurlLibrary& Curl() { return *CurlLibrary::Get(); }

// A line break in a name or value would start another header line, and a zero byte would cut the
// text where it is passed on as a C string. An empty value is allowed, an empty name is not.
bool IsValidHeaderText(const std::string& text, bool isName) {
    if (isName && text.empty()) return false;
    return std::none_of(text.begin(), text.end(), [isName](char c) {
        return c == '\r' || c == '\n' || c == '\0' || (isName && (c == ':' || c == ' ' || c == '\t'));
    });
}

// Header names compare without regard to case. The sizes are checked first so that std::equal
// cannot read past name, and the characters go through unsigned char because tolower is undefined
// for negative values.
bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [name](const auto& header) {
        const std::string& key = header.first;
        return key.size() == name.size() &&
               std::equal(key.begin(), key.end(), name.begin(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    });
}

// Text made only of blanks gives an empty string. Line ends are trimmed too, which takes the CR LF
// off received header lines.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

HttpErrorKind Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpErrorKind::None;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpErrorKind::CouldNotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpErrorKind::Timeout;
        // The code curl returns when OnProgress answers with something other than 0.
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpErrorKind::Aborted;
        default:
            return HttpErrorKind::Other;
    }
}

}  // namespace

// The transport state of one request while it runs.
struct HttpClient::Transfer {
    // Shared ownership keeps the request alive for curl's callbacks even if the caller lets go of
    // it.
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    // curl keeps only a pointer to the list, so it has to exist for as long as the handle may use
    // it.
    curl_slist* headerList = nullptr;
    std::string postBody;  // owned copy: the transport reads it while the transfer runs
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool inMulti = false;
    std::optional<std::string> startError;  // why the request could not start

    Transfer() = default;
    // curl holds the address of this object as callback data, so it must stay where it is: no
    // copies, and the client keeps it behind a unique_ptr.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The handle goes first because it still refers to the list. It must have left the multi
    // handle by then, which Finish sees to. If the library never loaded, both pointers are null
    // and Curl() is not called.
    ~Transfer() {
        if (easy) Curl().easy_cleanup(easy);
        if (headerList) Curl().slist_free_all(headerList);
    }

    bool AppendHeader(const std::string& line) {
        // On failure curl returns null and leaves the old list intact, so headerList is replaced
        // only on success and the destructor can still free it.
        curl_slist* grown = Curl().slist_append(headerList, line.c_str());
        if (!grown) {
            startError = "out of memory for the request headers";
            return false;
        }
        headerList = grown;
        return true;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        self->request->result_.body.append(data, size * count);
        // Any other number would make curl fail the transfer. The body may come in many pieces,
        // hence the append.
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        auto& headers = self->request->result_.headers;
        if (line.rfind("HTTP/", 0) == 0) {
            headers.clear();  // a new status line: an interim answer or a redirect came before
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            // "Content-Type: text/html" becomes the pair "Content-Type" and "text/html". Only the
            // first colon splits, so a value may contain more. The blank line that ends the
            // headers has none and is passed over; repeated headers stay separate entries.
            headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }

    static int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
        auto* self = static_cast<Transfer*>(user);
        auto& progress = self->request->progress_;
        progress.downloadTotal = static_cast<std::uint64_t>(dlTotal);
        progress.bytesDownloaded = static_cast<std::uint64_t>(dlNow);
        progress.uploadTotal = static_cast<std::uint64_t>(ulTotal);
        progress.bytesUploaded = static_cast<std::uint64_t>(ulNow);
        // A value other than 0 makes curl end the transfer, so an abort can take effect in the
        // middle of multi_perform.
        return self->request->abortRequested_ ? 1 : 0;
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::filesystem::path caFile;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // True while Update runs, completion handlers included.
    bool updating = false;

    // The transport and the TLS libraries are loaded with the first request: a run that sends
    // none (most starts of the game) never maps them, which saves time and memory at start-up.
    bool StartTransport() {
        // A set handle means the library is loaded as well. After a failure it stays null, so the
        // next request tries again.
        if (multi) return true;
        if (CurlLibrary::Get() == nullptr) return false;
        multi = Curl().multi_init();
        return multi != nullptr;
    }

    // Each failure sets startError and returns, leaving the transfer off the multi handle; Update
    // later turns the text into the request's result.
    void Configure(Transfer& t) {
        HttpRequest& request = *t.request;
        // Checked before the transport starts, so a request with a bad header does not load the
        // library.
        for (const auto& [name, value] : request.headers) {
            if (!IsValidHeaderText(name, true) || !IsValidHeaderText(value, false)) {
                // The message names the header, cut to 64 characters, and leaves its value out.
                t.startError = "invalid request header \"" + Trim(name.substr(0, 64)) + "\"";
                return;
            }
        }
        if (!StartTransport()) {
            t.startError = "could not create the HTTP transfer engine";
            return;
        }
        t.easy = Curl().easy_init();
        if (!t.easy) {
            t.startError = "could not create a transfer";
            return;
        }
        CURL* e = t.easy;
        // Lets Update get from a finished curl handle back to its Transfer.
        Curl().easy_setopt(e, CURLOPT_PRIVATE, &t);
        Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        // Keeps libcurl from using signals for its time-outs, which do not go well with several
        // threads.
        Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        Curl().easy_setopt(e, CURLOPT_URL, request.url.c_str());
        // Only web addresses: an address from outside must not reach files or other protocols.
        Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects have a list of their own; the one above covers only the first address.
        Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        Curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
        Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        Curl().easy_setopt(e, CURLOPT_HEADERDATA, &t);
        // Progress calls are off by default; without this OnProgress would not run.
        Curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        Curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        Curl().easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        // A negative time-out means none, like 0.
        const auto millis = [](std::chrono::milliseconds ms) {
            // -5 ms becomes 0, for example. The result must be a long, since a variadic call does
            // not convert its arguments to what curl reads.
            return static_cast<long>(std::max<long long>(0, ms.count()));
        };
        Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(request.connectTimeout));
        Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(request.totalTimeout));
        // Without a file, curl's own default certificates apply.
        if (!caFile.empty()) Curl().easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());

        for (const auto& [name, value] : request.headers) {
            // "Name;" is how an empty value is sent; "Name:" would remove the header instead.
            if (!t.AppendHeader(value.empty() ? name + ";" : name + ": " + value)) return;
        }
        if (request.method == HttpMethod::Post) {
            t.postBody = request.body;
            Curl().easy_setopt(e, CURLOPT_POST, 1L);
            // The size is given explicitly so that zero bytes do not cut the body short. curl does
            // not copy POSTFIELDS, so postBody must not change from here on.
            Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
            Curl().easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.data());
            // The body is raw bytes: send no content type unless the caller names one.
            if (!HasHeader(request.headers, "Content-Type") && !t.AppendHeader("Content-Type:")) return;
        } else {
            Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        // Set after the last append, because the first append is what creates the head of the
        // list.
        if (t.headerList) Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

        if (Curl().multi_add_handle(multi, e) != CURLM_OK) {
            t.startError = "could not start the transfer";
            return;
        }
        // Set only once the handle has been added; Finish goes by it when deciding whether to
        // remove the handle.
        t.inMulti = true;
    }

    // Fills in the request's result and takes the transfer off the transport.
    void Finish(Transfer& t, HttpErrorKind kind, std::string message) {
        // Leaves the Transfer in the list and calls no handler; both are up to the caller.
        HttpRequest& request = *t.request;
        // There is no handle when the request failed before one was created; status and byte
        // counts then keep the values Send gave them. With a handle but no answer, the status is
        // 0.
        if (t.easy) {
            long status = 0;
            Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            request.result_.statusCode = status;
            curl_off_t down = 0, up = 0;
            Curl().easy_getinfo(t.easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
            Curl().easy_getinfo(t.easy, CURLINFO_SIZE_UPLOAD_T, &up);
            request.progress_.bytesDownloaded = static_cast<std::uint64_t>(down);
            request.progress_.bytesUploaded = static_cast<std::uint64_t>(up);
        }
        if (t.inMulti) {
            // A handle has to leave the multi handle before it is cleaned up.
            Curl().multi_remove_handle(multi, t.easy);
            t.inMulti = false;
        }
        request.result_.error = kind;
        request.result_.errorMessage = kind == HttpErrorKind::None ? std::string() : std::move(message);
        request.state_ = HttpRequest::State::Done;
    }

    std::string MessageOf(const Transfer& t, CURLcode code) const {
        // The buffer holds curl's detailed text for this transfer; when curl wrote nothing there,
        // the general text for the code is used.
        return t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(Curl().easy_strerror(code));
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // The order matters: take the handles off the multi handle, destroy them, then clean up the
    // multi handle. Completion handlers are not called, but whoever still holds a request finds it
    // done and aborted.
    for (auto& t : impl_->transfers) impl_->Finish(*t, HttpErrorKind::Aborted, "the HTTP client shut down");
    impl_->transfers.clear();
    if (impl_->multi) Curl().multi_cleanup(impl_->multi);
}

// Read when a request is sent, so a change affects later requests only.
void HttpClient::SetCaFile(std::filesystem::path caFile) { impl_->caFile = std::move(caFile); }

void HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
    if (!request) throw std::invalid_argument("request");
    // A finished request is refused too, as its state never goes back to Idle.
    if (request->state_ != HttpRequest::State::Idle) throw std::logic_error("an HTTP request can be sent only once");
    request->state_ = HttpRequest::State::Running;
    request->result_ = {};
    request->progress_ = {};
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    impl_->Configure(*transfer);
    // Stored even if Configure failed, so the error arrives through onCompleted in a later Update
    // and never from within Send. Moving the unique_ptr leaves the address given to curl
    // unchanged.
    impl_->transfers.push_back(std::move(transfer));
}

void HttpClient::Update() {
    Impl& d = *impl_;
    // A completion handler that calls Update gets here while the outer call is still at work, and
    // returns at once.
    if (d.updating) return;
    d.updating = true;
    // Clears the flag on every way out, including the exception passed on at the end.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{d.updating};

    // Transfers that never started, or were aborted, end without touching the transport.
    std::vector<Transfer*> ended;
    for (auto& t : d.transfers) {
        if (t->startError) {
            d.Finish(*t, HttpErrorKind::Other, *t->startError);
            ended.push_back(t.get());
        } else if (t->request->abortRequested_) {
            d.Finish(*t, HttpErrorKind::Aborted, "aborted");
            ended.push_back(t.get());
        }
    }

    int running = 0;
    if (d.multi) Curl().multi_perform(d.multi, &running);
    // Transfers under way are moved on every frame: the frame loop does not rest while there are.
    if (!d.transfers.empty())
        if (Runtime* runtime = Runtime::Current()) runtime->RequestFrame();
    int queued = 0;
    while (CURLMsg* msg = d.multi ? Curl().multi_info_read(d.multi, &queued) : nullptr) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        // A transfer that is no longer on the multi handle has already been finished, so it must
        // not be reported twice.
        if (!t || !t->inMulti) continue;
        // Copied before Finish, since removing the handle makes msg invalid.
        const CURLcode code = msg->data.result;
        HttpErrorKind kind = Classify(code);
        // Once an abort was asked for, any failure counts as that abort, be it a time-out in the
        // same call. A transfer that still succeeded keeps its success.
        if (t->request->abortRequested_ && kind != HttpErrorKind::None) kind = HttpErrorKind::Aborted;
        d.Finish(*t, kind, d.MessageOf(*t, code));
        ended.push_back(t);
    }
    if (ended.empty()) return;

    // Take the ended transfers out before any handler runs, so a handler may send new requests freely.
    std::vector<std::shared_ptr<HttpRequest>> completed;
    // These copies keep the requests alive once their transfers are erased.
    for (Transfer* t : ended) completed.push_back(t->request);
    // Destroys the ended transfers and their curl handles; the pointers in ended must not be used
    // after this.
    std::erase_if(d.transfers, [&](const std::unique_ptr<Transfer>& t) {
        return std::find(ended.begin(), ended.end(), t.get()) != ended.end();
    });

    // Every completion is delivered even when a handler throws; the first exception goes on afterwards.
    std::exception_ptr firstError;
    for (auto& request : completed) {
        if (!request->onCompleted) continue;
        try {
            // d.transfers is no longer being walked here, so a Send from the handler can grow it.
            request->onCompleted(*request);
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

// Includes requests that failed to start or were aborted until an Update has collected them.
std::size_t HttpClient::ActiveCount() const { return impl_->transfers.size(); }

}  // namespace Engine
