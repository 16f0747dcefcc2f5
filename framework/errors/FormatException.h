#pragma once
#include <stdexcept>

namespace KVKit {

// A composite format string that cannot be filled: malformed braces, an unknown format
// specifier, or a placeholder index without an argument.
class FormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace KVKit
