#pragma once
#include <map>
#include <optional>
#include <string>

namespace Quintara::Economy {

class ICredits;

// Which credit marks which level package as bought.
struct PackageCredits {
    // The credit of the package (ids are exact and case-sensitive), or nothing.
    static std::optional<std::string> GetPackageCreditName(const std::string& packageId);
    static const std::map<std::string, std::string>& All();
    // Whether the package has a credit and its value in `credits` is above zero; false without
    // credits or when they do not hold it.
    static bool IsCreditAboveZero(const std::string& packageId, const ICredits* credits);
    // The same in the shop's credits (KVShop::Credits).
    static bool IsCreditAboveZero(const std::string& packageId);
};

}  // namespace Quintara::Economy
