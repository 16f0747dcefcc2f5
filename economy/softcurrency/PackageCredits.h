#pragma once
#include <map>
#include <optional>
#include <string>

namespace Quintara::Economy {

// Which credit marks which level package as bought.
struct PackageCredits {
    // The credit of the package (ids are exact and case-sensitive), or nothing.
    static std::optional<std::string> GetPackageCreditName(const std::string& packageId);
    static const std::map<std::string, std::string>& All();
};

}  // namespace Quintara::Economy
