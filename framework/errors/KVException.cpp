/*
 * Pairs a message with a status code and an optional cause, whose text is appended through
 * ExceptionText, so nested errors print outermost first.
 */
#include "framework/errors/KVException.h"

#include "framework/errors/ExceptionText.h"

namespace KVKit {

KVException::KVException(const std::string& message, KVStatusCode code) : std::runtime_error(message), code_(code) {}

KVException::KVException(const std::string& message, KVStatusCode code, std::exception_ptr innerException)
    : std::runtime_error(message), code_(code), inner_(std::move(innerException)) {}

std::string KVException::ToString() const {
    // The KVKit:: prefix is needed because the member ToString hides the free function for status
    // codes.
    std::string text = "KVException (" + std::string(KVKit::ToString(code_)) + "): " + what();
    if (inner_) text += "\n ---> " + ExceptionText::Describe(inner_);
    return text;
}

}  // namespace KVKit
