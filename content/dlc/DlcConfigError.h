#pragma once
#include <stdexcept>

namespace Quintara::Content {

// A downloadable-content table that cannot be used as it stands (bad version, duplicate or
// unknown name).
class DlcConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Quintara::Content
