#pragma once
#include <string>
#include <vector>

namespace Quintara::GameTriggers {

// A designer-made trigger: it holds when every condition it names holds.
class GameTrigger {
public:
    std::vector<std::string> NecessaryConditions;
};

}  // namespace Quintara::GameTriggers
