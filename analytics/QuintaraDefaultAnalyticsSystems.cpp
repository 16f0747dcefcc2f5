/*
 * Returns one ordered list of platform names, built on the first call and shared by reference.
 */
#include "analytics/QuintaraDefaultAnalyticsSystems.h"

namespace Quintara::Analytics {

const std::vector<std::string>& QuintaraDefaultAnalyticsSystems::DefaultSystems() {
    static const std::vector<std::string> systems = {"Firebase", "Facebook", "Swrve"};
    return systems;
}

}  // namespace Quintara::Analytics
