#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Overrides the sizes that layout groups and size fitters read from an element; a value below
// 0 is not set (the element's content decides). ignoreLayout leaves the element out of its
// parent's layout group.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace Engine
