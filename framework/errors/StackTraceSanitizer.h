#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace KVKit {

// Cuts the logging frames off the top of a stack text, so a recorded error starts at its real origin.
class StackTraceSanitizer {
public:
    // Frame prefixes of the log functions, in the order they are searched.
    static const std::vector<std::string> logMethods;

    // The stack from the line after the deepest listed logging frame; a stack without one comes back whole.
    static std::string ClearStack(std::string_view stack);
};

}  // namespace KVKit
