#pragma once
#include "framework/errors/ArgumentException.h"

namespace KVKit {

// An argument outside the range the operation accepts.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(
        std::string paramName, const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName)) {}
};

}  // namespace KVKit
