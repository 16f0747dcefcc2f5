#pragma once
#include <memory>
#include <string>

#include "framework/async/Promise.h"
#include "framework/log/Log.h"

namespace Engine {
class HttpClient;
class HttpRequest;
}  // namespace Engine

namespace KVKit {

// One framework log record as the remote log intake takes it. The public fields, in this order,
// are the JSON body.
class LogDatadog {
public:
    static constexpr const char* DATADOG_LOG_TEMPLATE = "[{0}][{1}] {2}";
    // The intake's client token travels in this header, never in the address.
    static constexpr const char* TOKEN_HEADER = "DD-API-KEY";

    LogDatadog(const Log& record, std::string guid);

    std::string ddsource = "KVLogs";
    std::string host;     // the run's guid
    std::string service;  // LogConfig::ApplicationName
    std::string status;   // the level's name
    std::string message;  // "[<source type>][<source>] <message>"

    // POST to LogConfig::DatadogBaseURL with the record as compact UTF-8 JSON and the client token
    // (LogConfig::DatadogAPIKey) in TOKEN_HEADER.
    std::shared_ptr<Engine::HttpRequest> CreateHttpLogMessage() const;
    // Compact JSON; bytes that are not UTF-8 become U+FFFD instead of failing.
    std::string createDatadogLogJson() const;

    // Sends the record through the client (driven by the frame loop). Resolves true when the intake
    // answers 200; any other status logs "Response Code: <code> Response: <content>" at Error
    // (source type Logs, so the line is not shipped in turn) and resolves false. A transport failure,
    // or an intake address that is not HTTPS, rejects with a KVException.
    Promise<bool> PublishLog(Engine::HttpClient& client) const;
};

}  // namespace KVKit
