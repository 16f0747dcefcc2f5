#pragma once
#include "engine/core/Math.h"

namespace Quintara::UI {

// Something that can say which world rectangle it covers.
class IBoundsGenerator {
public:
    virtual ~IBoundsGenerator() = default;
    virtual Engine::Rect GetBoundBox() = 0;
};

}  // namespace Quintara::UI
