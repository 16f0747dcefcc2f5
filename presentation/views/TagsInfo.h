#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Quintara::UI {

// Tags a scene gives an object: one of its own and shared ones. Data only.
class TagsInfo : public Engine::Component {
public:
    std::string UniqueTag;
    std::vector<std::string> SharedTags;
};

}  // namespace Quintara::UI
