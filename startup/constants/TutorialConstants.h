#pragma once
#include <string>

namespace Quintara::Constants {

// The tutorial package: a new player's first level is its first level.
struct TutorialConstants {
    TutorialConstants() = delete;

    static inline const std::string TutorialPackageId = "First_Steps";
};

}  // namespace Quintara::Constants
