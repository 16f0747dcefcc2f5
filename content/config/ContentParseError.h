#pragma once
#include <stdexcept>

namespace Quintara::Content {

// A content record (configuration, remote override) that could not be read.
class ContentParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Quintara::Content
