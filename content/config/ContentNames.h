#pragma once
#include <string_view>

namespace Quintara::Content {

// Whether a bundle or package name read from content or a remote override may become a file name
// or part of an address: 1 to 128 characters from [A-Za-z0-9._-], not starting with '.', and
// accepted by the engine's bundle-name check.
bool IsSafeBundleName(std::string_view name);

}  // namespace Quintara::Content
