#pragma once
#include <string>
#include <utility>

#include "framework/errors/KVStatusCode.h"

namespace KVKit {

// Event-argument form of a status code and a message.
struct ErrorEventArgs {
    ErrorEventArgs() = default;
    ErrorEventArgs(KVStatusCode statusCode, std::string errorMessage)
        : StatusCode(statusCode), ErrorMessage(std::move(errorMessage)) {}

    KVStatusCode StatusCode = KVStatusCode::UNDEFINED;
    std::string ErrorMessage;
};

}  // namespace KVKit
