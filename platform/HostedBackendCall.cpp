#include "platform/HostedBackendCall.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>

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
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

HostedBackendAnswer CallHostedBackend(const HostedBackendEndpoint& endpoint, const std::string& url,
                                      const std::vector<std::string>& headers, std::optional<std::string_view> body,
                                      std::size_t answerLimit, const std::atomic<bool>& cancelled) {
    HostedBackendAnswer answer;
    // Initialised with the first call rather than with a client, so that a start that calls
    // nothing never loads the TLS libraries' state.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.error = "the transfer could not be set up";
        return answer;
    }
    Transfer transfer;
    transfer.limit = answerLimit;
    transfer.cancelled = &cancelled;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* list = nullptr;
    for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
    const long limit = static_cast<long>(std::max<std::int64_t>(1, endpoint.timeLimit.count()));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!endpoint.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, endpoint.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limit);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limit);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    if (body) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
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
        answer.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return answer;
}

}  // namespace Platform
