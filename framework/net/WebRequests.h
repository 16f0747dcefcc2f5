#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"
#include "framework/net/IWebRequests.h"
#include "framework/net/InternetStatus.h"

namespace Engine {
class HttpClient;
}

namespace KVKit {

// HTTP GET and POST, to any address or to the studio's game-services backend, over the engine's
// HTTP client. It knows no backend operation: callers build the path and query (escaping every
// path segment they insert with EscapePathSegment), start from a copy of baseHeader, add their
// own headers, choose the time-out and judge the answer with HasError. It neither retries nor
// logs; header values (tokens) are never written anywhere but onto the request.
// Main thread only; completion callbacks run on the frame loop's thread.
class WebRequests : public IWebRequests {
public:
    // Header name to value, set on the request in this order; a later entry of the same name
    // (compared without regard to case) replaces an earlier one.
    using RequestHeader = Engine::HttpHeaders;
    // Receives the finished request: its error, response code and response text.
    using ResponseHandler = std::function<void(Engine::HttpRequest& request)>;
    // The running send operation.
    using SendOperation = std::shared_ptr<Engine::HttpRequest>;

    // Names of the run-time settings that hold the backend's base addresses (full HTTPS
    // addresses without a trailing slash).
    static constexpr const char* DevServerUrlSetting = "KV_SERVER_URL_DEV";
    static constexpr const char* ProdServerUrlSetting = "KV_SERVER_URL_PROD";

    // Content-Type and Accept "application/json", the app identifier and the migration flag.
    static const RequestHeader baseHeader;

    // The base address of the chosen environment followed directly by urlPathAndQuery.
    static std::string GenerateKVServerUrl(std::string_view urlPathAndQuery, bool isDevEnv);
    // The base address of the chosen environment, read from its setting at each call. Empty,
    // with a warning naming the setting, when the setting is missing or not an HTTPS address.
    static std::string GetKVServerUrl(bool isDevEnv);

    static SendOperation PostRequestKVServer(std::string_view urlPathAndQuery, std::string bodyData,
                                             const RequestHeader& requestHeader, ResponseHandler responseCallback,
                                             bool isDevEnv, int timeout);
    static SendOperation GetRequestKVServer(std::string_view urlPathAndQuery, const RequestHeader& requestHeader,
                                            ResponseHandler responseCallback, bool isDevEnv, int timeout);

    // Sends requestBody (UTF-8) as the raw body of a POST. timeout in seconds; 0 or less: none.
    // A header the transport cannot carry (a bad name, a line break in a value) throws
    // ArgumentException naming the header, without its value, and nothing is sent.
    static SendOperation PostRequest(std::string url, std::string requestBody, const RequestHeader& requestHeader,
                                     ResponseHandler response, int timeout);
    static SendOperation GetRequest(std::string url, const RequestHeader& requestHeader, ResponseHandler response,
                                    int timeout);

    // True for a transport failure (no connection, time-out, abort ...), for an HTTP error status
    // (400 or above) and for a request that has no answer yet.
    static bool HasError(const Engine::HttpRequest& request);

    static InternetStatus GetInternetStatus();

    // One path segment with every byte outside A-Z a-z 0-9 - . _ ~ written as %XX; the segments
    // "." and ".." are escaped too, so that no value can move the request to another path.
    static std::string EscapePathSegment(std::string_view segment);

    bool OpenURL(const std::string& url) override;

    // The client the requests go through. Without one installed, a client of its own is made on
    // first use and updated by the poll hook of the current frame loop.
    static void SetHttpClient(std::shared_ptr<Engine::HttpClient> client);
    static Engine::HttpClient& HttpClient();

private:
    static SendOperation Send(Engine::HttpMethod method, std::string url, std::string body,
                              const RequestHeader& requestHeader, ResponseHandler response, int timeout);
    static void SetRequestHeaders(Engine::HttpRequest& request, const RequestHeader& requestHeader);
};

}  // namespace KVKit
