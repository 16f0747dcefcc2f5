#pragma once
#include <stdexcept>

namespace KVKit {

// An operation called in a state that does not allow it.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace KVKit
