/*
 * Finds and replaces headers by name without regard to case, scanning the list in order so that
 * the first match counts.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has;
    // unsigned char keeps std::tolower defined for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
}  // namespace

std::optional<std::string> HttpResult::FindHeader(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) return value;
    }
    return std::nullopt;
}

void HttpRequest::SetHeader(std::string name, std::string value) {
    for (auto& [key, existing] : headers) {
        if (SameName(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

}  // namespace Engine
