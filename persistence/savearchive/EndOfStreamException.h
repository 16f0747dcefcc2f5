#pragma once
#include <stdexcept>

namespace Quintara::Persistence {

// Input that ends before the data it announces.
class EndOfStreamException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Quintara::Persistence
