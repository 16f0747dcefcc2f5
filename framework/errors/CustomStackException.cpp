/*
 * Stores a message with a caller-supplied stack text and joins them, keeping the line break even
 * when the stack is empty.
 */
#include "framework/errors/CustomStackException.h"

#include <utility>

namespace KVKit {

CustomStackException::CustomStackException(std::string trace, std::string text)
    : message(std::move(text)), stackTrace(std::move(trace)) {}

std::string CustomStackException::ToString() const { return message + "\n" + stackTrace; }

}  // namespace KVKit
