#pragma once
#include <string>

namespace Quintara::Constants {

// Error messages reported by several screens.
struct GeneralErrorReportMessages {
    GeneralErrorReportMessages() = delete;

    static inline const std::string NotEnoughtSCError = "Insufficient soft currency";
};

}  // namespace Quintara::Constants
