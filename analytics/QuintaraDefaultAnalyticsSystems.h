#pragma once
#include <string>
#include <vector>

namespace Quintara::Analytics {

// The game's default analytics platforms, in order.
struct QuintaraDefaultAnalyticsSystems {
    static const std::vector<std::string>& DefaultSystems();
};

}  // namespace Quintara::Analytics
