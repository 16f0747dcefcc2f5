#pragma once
#include "framework/errors/ArgumentException.h"

namespace KVKit {

// A required argument was absent.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

}  // namespace KVKit
