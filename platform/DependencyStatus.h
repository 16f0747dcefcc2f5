#pragma once
#include <string_view>

namespace Platform {

// Outcome of the hosted backend client's check of its native dependencies.
enum class DependencyStatus {
    Available = 0,
    UnavailableMissing,   // a dependency is absent and could not be installed
    UnavailableUpdating,  // a dependency is being updated; try again later
    UnavailableOther,     // any other cause
};

// The status's name as the client reports it ("Available", "UnavailableMissing" ...).
std::string_view DependencyStatusName(DependencyStatus status);

}  // namespace Platform
