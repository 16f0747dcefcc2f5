/*
 * Turns a log record into a JSON POST for the remote intake and reports the outcome through a
 * promise. The constructor copies what it needs from the record and LogConfig, while address and
 * token are read when the request is built. PublishLog checks the address, sends the request and
 * settles the promise in the completion handler.
 */
#include "framework/log/LogDatadog.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "framework/errors/KVException.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogManagement.h"
#include "framework/util/TextFormat.h"

namespace KVKit {
namespace {

// The intake answers within these or the request is dropped: a stalled intake never holds
// sockets or memory for long.
constexpr std::chrono::seconds kConnectTimeout{5};
constexpr std::chrono::seconds kTotalTimeout{10};

// Needs the lower-case scheme at the very start and at least one character after its 8.
bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

// The answer's content described by its type and size; its body is not echoed into the log.
std::string ContentText(const Engine::HttpResult& result) {
    const auto type = result.FindHeader("Content-Type");
    return (type ? *type : std::string("no content type")) + ", " + std::to_string(result.body.size()) + " bytes";
}

}  // namespace

LogDatadog::LogDatadog(const Log& record, std::string guid)
    : host(std::move(guid)),
      service(LogConfig::ApplicationName),
      status(ToString(record.Level)),
      message(TextFormat::Format(DATADOG_LOG_TEMPLATE, record.SourceType, record.Source, record.Message)) {}

std::string LogDatadog::createDatadogLogJson() const {
    // The ordered type keeps the keys as inserted; the plain one would sort them.
    nlohmann::ordered_json json;
    json["ddsource"] = ddsource;
    json["host"] = host;
    json["service"] = service;
    json["status"] = status;
    json["message"] = message;
    // Without the replace handler, dump would throw on a message that is not valid UTF-8.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::shared_ptr<Engine::HttpRequest> LogDatadog::CreateHttpLogMessage() const {
    auto request = std::make_shared<Engine::HttpRequest>(Engine::HttpMethod::Post, LogConfig::DatadogBaseURL);
    request->SetHeader("Content-Type", "application/json; charset=utf-8");
    request->SetHeader(TOKEN_HEADER, LogConfig::DatadogAPIKey);
    request->body = createDatadogLogJson();
    request->connectTimeout = kConnectTimeout;
    request->totalTimeout = kTotalTimeout;
    return request;
}

Promise<bool> LogDatadog::PublishLog(Engine::HttpClient& client) const {
    // Tested before the request exists, so neither token nor record goes out over an unencrypted
    // address.
    if (!IsHttps(LogConfig::DatadogBaseURL))
        return Promise<bool>::Rejected(
            KVException("The remote log intake address is not an HTTPS address.", KVStatusCode::ERROR_OPERATION));
    Promise<bool> result;
    auto request = CreateHttpLogMessage();
    // The handler holds its own copy of the promise, because it settles it after this method has
    // returned.
    request->onCompleted = [result](Engine::HttpRequest& done) mutable {
        const auto& answer = done.Result();
        // Transport errors come first and reject. Only a failed connection counts as no internet;
        // other kinds become ERROR_OPERATION.
        if (answer.HasTransportError()) {
            const auto code = answer.error == Engine::HttpErrorKind::CouldNotConnect ? KVStatusCode::ERROR_NO_INTERNET
                                                                                     : KVStatusCode::ERROR_OPERATION;
            result.Reject(KVException("Remote log request failed: " + answer.errorMessage, code));
            return;
        }
        if (answer.statusCode == 200) {
            result.Resolve(true);
            return;
        }
        LogManagement::LogError(
            "LogDatalog",
            TextFormat::Format("Response Code: {0} Response: {1}", answer.statusCode, ContentText(answer)),
            SourceTypes::Logs);
        // An answer other than 200 is a completed exchange, so it resolves false instead of
        // rejecting.
        result.Resolve(false);
    };
    client.Send(request);
    return result;
}

}  // namespace KVKit
