/*
 * Builds HTTP requests and starts them. The GET and POST methods, with or without the backend's
 * base address, all end in Send, which fills a request, checks its headers and passes it to the
 * client returned by HttpClient. That client is shared static state: either installed with
 * SetHttpClient or made on first use. A request advances when its client's Update runs, which a
 * poll hook does for the client made here and the installer must do for any other.
 */
#include "framework/net/WebRequests.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "framework/app/KVSettings.h"
#include "framework/errors/ArgumentException.h"
#include "framework/log/KVDebug.h"
#include "framework/net/BackendSettings.h"

namespace KVKit {
namespace {

struct ClientState {
    std::shared_ptr<Engine::HttpClient> client;
    // True only for a client made by HttpClient itself; an installed one gets no poll hook.
    bool ownClient = false;
    // The frame loop that already has the hook, remembered so that further requests do not add a
    // second one.
    Engine::Runtime* hookedRuntime = nullptr;
};

ClientState& Clients() {
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static ClientState state;
    return state;
}

bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsValidHeaderName(std::string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

bool IsValidHeaderValue(std::string_view value) {
    // The explicit length 3 brings the NUL into the searched set; read as a plain C string, the
    // set would end before it and a NUL would pass.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool StartsWithHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // Keeps the index below within the text, and refuses the bare scheme with no host after it.
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

// Built once at static initialisation, so the identifier is the one the application reports at
// that moment. Callers copy the list before adding to it.
const WebRequests::RequestHeader WebRequests::baseHeader = {
    {"Content-Type", "application/json"},
    {"Accept", "application/json"},
    {"X-Veltro-Bundle-Id", Engine::Application::Identifier()},
    {"X-Varnoth-Auth-Migrated", "true"},
};

std::string WebRequests::GetKVServerUrl(bool isDevEnv) {
    const char* setting = isDevEnv ? DevServerUrlSetting : ProdServerUrlSetting;
    std::optional<std::string> url = KVSettings::Get(setting);
    if (!url || url->empty()) {
        KVDebug::LogWarning(std::string("[WebRequests] The setting ") + setting + " is not set", "WebRequests");
        return {};
    }
    if (!StartsWithHttps(*url)) {
        // Requests to the backend carry id tokens: never over plain HTTP.
        KVDebug::LogWarning(std::string("[WebRequests] The setting ") + setting + " is not an HTTPS address",
                            "WebRequests");
        return {};
    }
    while (url->size() > 8 && url->back() == '/') url->pop_back();
    return *url;
}

std::string WebRequests::GenerateKVServerUrl(std::string_view urlPathAndQuery, bool isDevEnv) {
    return GetKVServerUrl(isDevEnv) + std::string(urlPathAndQuery);
}

WebRequests::SendOperation WebRequests::PostRequestKVServer(std::string_view urlPathAndQuery, std::string bodyData,
                                                            const RequestHeader& requestHeader,
                                                            ResponseHandler responseCallback, bool isDevEnv,
                                                            int timeout) {
    return PostRequest(GenerateKVServerUrl(urlPathAndQuery, isDevEnv), std::move(bodyData), requestHeader,
                       std::move(responseCallback), timeout);
}

WebRequests::SendOperation WebRequests::GetRequestKVServer(std::string_view urlPathAndQuery,
                                                           const RequestHeader& requestHeader,
                                                           ResponseHandler responseCallback, bool isDevEnv,
                                                           int timeout) {
    return GetRequest(GenerateKVServerUrl(urlPathAndQuery, isDevEnv), requestHeader, std::move(responseCallback),
                      timeout);
}

WebRequests::SendOperation WebRequests::PostRequest(std::string url, std::string requestBody,
                                                    const RequestHeader& requestHeader, ResponseHandler response,
                                                    int timeout) {
    return Send(Engine::HttpMethod::Post, std::move(url), std::move(requestBody), requestHeader, std::move(response),
                timeout);
}

WebRequests::SendOperation WebRequests::GetRequest(std::string url, const RequestHeader& requestHeader,
                                                   ResponseHandler response, int timeout) {
    return Send(Engine::HttpMethod::Get, std::move(url), {}, requestHeader, std::move(response), timeout);
}

WebRequests::SendOperation WebRequests::Send(Engine::HttpMethod method, std::string url, std::string body,
                                             const RequestHeader& requestHeader, ResponseHandler response,
                                             int timeout) {
    auto request = std::make_shared<Engine::HttpRequest>(method, std::move(url));
    request->body = std::move(body);
    SetRequestHeaders(*request, requestHeader);  // throws before anything is sent
    // A negative time-out is brought up to 0, the value for no limit.
    request->totalTimeout = std::chrono::seconds(timeout > 0 ? timeout : 0);
    // An empty handler is not assigned, so the request keeps the onCompleted it was made with.
    if (response) request->onCompleted = std::move(response);
    HttpClient().Send(request);
    return request;
}

// Headers are checked and set one at a time, so a throw can leave the request partly filled. That
// does not matter, because Send calls this before the client has seen the request.
void WebRequests::SetRequestHeaders(Engine::HttpRequest& request, const RequestHeader& requestHeader) {
    for (const auto& [name, value] : requestHeader) {
        if (!IsValidHeaderName(name)) throw ArgumentException("Invalid request header name", "requestHeader");
        // The value may be a token: the message names the header only.
        if (!IsValidHeaderValue(value))
            throw ArgumentException("Invalid value for the request header " + name, "requestHeader");
        request.SetHeader(name, value);
    }
}

bool WebRequests::HasError(const Engine::HttpRequest& request) {
    const Engine::HttpResult& result = request.Result();
    // The status code is looked at only once the request is done without a transport error; then
    // 399 is no error and 400 is one.
    if (!request.IsDone() || result.HasTransportError()) return true;
    return result.statusCode >= 400;
}

InternetStatus WebRequests::GetInternetStatus() {
    return Engine::Application::InternetReachability() == Engine::NetworkReachability::NotReachable
               ? InternetStatus::Offline
               : InternetStatus::Online;
}

std::string WebRequests::EscapePathSegment(std::string_view segment) {
    static constexpr char hex[] = "0123456789ABCDEF";
    // Dots are unreserved, so the loop below would leave these two as they are, and URL handling
    // resolves them as path steps. Three dots have no such meaning and pass unchanged.
    if (segment == "." || segment == "..") return segment.size() == 1 ? "%2E" : "%2E%2E";
    std::string escaped;
    escaped.reserve(segment.size());
    for (const char ch : segment) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            escaped += ch;
        } else {
            escaped += '%';
            // The high four bits give the first digit, the low four the second: byte 0xC3 gives 12
            // and 3, written "%C3".
            escaped += hex[c >> 4];
            escaped += hex[c & 0x0F];
        }
    }
    return escaped;
}

bool WebRequests::OpenURL(const std::string& url) { return Engine::Application::OpenURL(url); }

void WebRequests::SetHttpClient(std::shared_ptr<Engine::HttpClient> client) {
    ClientState& state = Clients();
    state.client = std::move(client);
    state.ownClient = false;
    // Has to be reset together with the client: otherwise a client made later under the same frame
    // loop would count as hooked and would not be updated. A null client makes the next HttpClient
    // call create one.
    state.hookedRuntime = nullptr;
}

Engine::HttpClient& WebRequests::HttpClient() {
    ClientState& state = Clients();
    if (!state.client) {
        state.client = std::make_shared<Engine::HttpClient>();
        // The setting is read only here, when the client is made; a later change does not reach a
        // client that already exists.
        state.client->SetCaFile(BackendSettings::CaFile());
        state.ownClient = true;
    }
    Engine::Runtime* runtime = Engine::Runtime::Current();
    // Tested at every call and not only on creation, because the client can be older than the
    // frame loop or outlive it. With no current loop nothing is hooked, and a later call makes up
    // for it.
    if (state.ownClient && runtime && runtime != state.hookedRuntime) {
        // The hook stays with the frame loop, so it holds the client weakly: it does not keep a
        // replaced client alive, and does nothing once that client is gone.
        std::weak_ptr<Engine::HttpClient> weak = state.client;
        runtime->AddPollHook([weak] {
            if (auto client = weak.lock()) client->Update();
        });
        state.hookedRuntime = runtime;
    }
    return *state.client;
}

}  // namespace KVKit
