#include "framework/errors/CustomStackException.h"

#include <utility>

namespace KVKit {

CustomStackException::CustomStackException(std::string stackTrace, std::string message)
    : message(std::move(message)), stackTrace(std::move(stackTrace)) {}

std::string CustomStackException::ToString() const { return message + "\n" + stackTrace; }

}  // namespace KVKit
