#pragma once
#include <exception>
#include <stdexcept>
#include <string>

#include "framework/errors/KVStatusCode.h"

namespace KVKit {

// The error with which framework promises are rejected: a message and a status code.
class KVException : public std::runtime_error {
public:
    KVException(const std::string& message, KVStatusCode code);
    // Keeps the error that caused this one; InnerException() gives it back.
    KVException(const std::string& message, KVStatusCode code, std::exception_ptr innerException);

    KVStatusCode ErrorCode() const noexcept { return code_; }
    std::string Message() const { return what(); }
    std::exception_ptr InnerException() const noexcept { return inner_; }

    // "KVException (ERROR_OPERATION): message", followed by the inner error's text when there is one.
    std::string ToString() const;

private:
    KVStatusCode code_;
    std::exception_ptr inner_;
};

}  // namespace KVKit
