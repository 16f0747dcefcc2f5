#pragma once
#include <stdexcept>

namespace Quintara::Content {

// A campaign bundle that could not be obtained.
class DlcDownloadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Quintara::Content
