#pragma once
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HostedBackendAuth.h"

namespace Platform {

// What one call to the hosted backend brought back.
struct HostedBackendAnswer {
    bool transportOk = false;  // an HTTP answer came, whatever its status
    bool cancelled = false;
    bool tooLarge = false;  // the answer was longer than its limit
    long status = 0;
    std::string body;
    std::string error;  // the transport's error text
};

// One blocking HTTPS call to the hosted backend: the peer's certificate checked (against the
// endpoint's CA file when it names one), no redirects, the endpoint's time limit; a POST when a
// body is given. An answer longer than answerLimit bytes is refused; the call ends soon after
// `cancelled` turns true. libcurl is initialised at the first call, not before.
HostedBackendAnswer CallHostedBackend(const HostedBackendEndpoint& endpoint, const std::string& url,
                                      const std::vector<std::string>& headers, std::optional<std::string_view> body,
                                      std::size_t answerLimit, const std::atomic<bool>& cancelled);

// Whether the URL's scheme is https (in any letter case) and something follows it.
bool IsHttpsUrl(std::string_view url);

}  // namespace Platform
