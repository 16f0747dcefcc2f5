#pragma once

namespace Quintara::Map {

// The kind of a package's map button.
enum class PackageStatus { Completed = 0, Active = 1, Locked = 2 };

// Locked when the campaign does not unlock the package, else completed or active.
constexpr PackageStatus PackageStatusOf(bool unlocked, bool completed) {
    if (!unlocked) return PackageStatus::Locked;
    return completed ? PackageStatus::Completed : PackageStatus::Active;
}

}  // namespace Quintara::Map
