#pragma once
#include <stdexcept>
#include <string>

namespace Quintara::Nonogram {

// A saved grid text that cannot be turned into the cells of its level.
class GridStateException : public std::runtime_error {
public:
    explicit GridStateException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Quintara::Nonogram
