/*
 * Looks up the first match of each listed prefix and cuts the stack after the lowest matching
 * line.
 */
#include "framework/errors/StackTraceSanitizer.h"

#include <algorithm>

namespace KVKit {

const std::vector<std::string> StackTraceSanitizer::logMethods{
    "Engine::Debug::LogError",
    "KVKit::Extensions::LogError",
    "KVKit::KVDebug::LogError",
    "Engine::Debug::Write",
};

std::string StackTraceSanitizer::ClearStack(std::string_view stack) {
    size_t start = 0;
    for (const auto& prefix : logMethods) {
        size_t at = stack.find(prefix);
        if (at == std::string_view::npos) continue;
        size_t lineBreak = stack.find('\n', at);
        // A match on an unfinished last line has nothing after it, so it causes no cut.
        if (lineBreak == std::string_view::npos) continue;
        start = std::max(start, lineBreak + 1);
    }
    return std::string(stack.substr(start));
}

}  // namespace KVKit
