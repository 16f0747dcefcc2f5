#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Sizes its own element to what its content asks (LayoutUtility), on the axes it fits; the
// layout pass applies it before the element is placed.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sets the element's size; returns whether it changed.
    bool Fit();
};

}  // namespace Engine
