#pragma once
#include <exception>
#include <string>

namespace KVKit {

// An error message recorded together with a stack text taken from elsewhere (the crash-report path).
class CustomStackException : public std::exception {
public:
    // Stack first, then message.
    CustomStackException(std::string trace, std::string text);

    const char* what() const noexcept override { return message.c_str(); }
    const std::string& Message() const noexcept { return message; }
    const std::string& StackTrace() const noexcept { return stackTrace; }
    // The message, a line break, then the stack trace.
    std::string ToString() const;

    std::string message;
    std::string stackTrace;
};

}  // namespace KVKit
