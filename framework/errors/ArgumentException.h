#pragma once
#include <stdexcept>
#include <string>

namespace KVKit {

// A bad argument; ParamName() names the parameter (empty when not given).
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : std::invalid_argument(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
          message_(message),
          paramName_(std::move(paramName)) {}

    const std::string& Message() const noexcept { return message_; }
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string message_;
    std::string paramName_;
};

}  // namespace KVKit
