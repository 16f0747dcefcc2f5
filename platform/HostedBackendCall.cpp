/*
 * Runs one blocking HTTPS request through libcurl's easy interface and sorts its end into success,
 * cancelled, too large or transport error. CallHostedBackend sets up a handle, hands both
 * callbacks a Transfer on its own stack and performs the request on the calling thread. OnData
 * gathers the answer under a byte limit while OnProgress polls the caller's flag. Both stop the
 * transfer through their return value, and the branches after easy_perform tell the causes apart.
 */
#include "platform/HostedBackendCall.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/net/CurlLibrary.h"

namespace Platform {
namespace {

struct Transfer {
    std::string body;
    std::size_t limit = 0;
    const std::atomic<bool>* cancelled = nullptr;
    bool tooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A total equal to the limit still passes: with a limit of 10, 8 bytes held plus 2 are kept,
    // while 8 plus 3 are refused. Returning less than n makes libcurl fail with a general write
    // error, so tooLarge records the real cause.
    if (transfer->body.size() + n > transfer->limit) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

}  // namespace

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The bare scheme, 8 characters long, is refused here, which also keeps url[i] in range below.
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

HostedBackendAnswer CallHostedBackend(const HostedBackendEndpoint& endpoint, const std::string& url,
                                      const std::vector<std::string>& headers, std::optional<std::string_view> body,
                                      std::size_t answerLimit, const std::atomic<bool>& cancelled) {
    HostedBackendAnswer answer;
    // Loaded with the first call, so that a start that calls nothing never maps the TLS libraries.
    const auto* library = Engine::CurlLibrary::Get();
    if (!library) {
        answer.error = "HTTP is unavailable: " + Engine::CurlLibrary::LoadError();
        return answer;
    }
    CURL* curl = library->easy_init();
    if (!curl) {
        answer.error = "the transfer could not be set up";
        return answer;
    }
    Transfer transfer;
    transfer.limit = answerLimit;
    transfer.cancelled = &cancelled;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* list = nullptr;
    for (const auto& header : headers) list = library->slist_append(list, header.c_str());
    // libcurl takes a total timeout of 0 as no limit, so a zero or negative time becomes 1 ms.
    const long limit = static_cast<long>(std::max<std::int64_t>(1, endpoint.timeLimit.count()));
    library->easy_setopt(curl, CURLOPT_URL, url.c_str());
    library->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    library->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    library->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    library->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    library->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!endpoint.caFile.empty()) library->easy_setopt(curl, CURLOPT_CAINFO, endpoint.caFile.c_str());
    library->easy_setopt(curl, CURLOPT_TIMEOUT_MS, limit);
    library->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limit);
    library->easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    if (body) {
        library->easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps only this pointer, so the bytes must outlive easy_perform. The explicit
        // size lets them contain zero bytes.
        library->easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        library->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    library->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    library->easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress reports are off by default; without this OnProgress would not run and a cancel
    // would go unheard.
    library->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    library->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    library->easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    library->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = library->easy_perform(curl);
    library->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    library->slist_free_all(list);
    library->easy_cleanup(curl);
    // A refusal such as HTTP 404 also lands here, since the transfer itself worked; callers must
    // check the status as well.
    if (code == CURLE_OK) {
        answer.transportOk = true;
        answer.body = std::move(transfer.body);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        answer.cancelled = true;
        answer.error = "the call was cancelled";
    } else if (transfer.tooLarge) {
        answer.tooLarge = true;
        answer.error = "the answer is larger than " + std::to_string(answerLimit) + " bytes";
    } else {
        answer.error = errorText[0] ? errorText : library->easy_strerror(code);
    }
    return answer;
}

}  // namespace Platform
