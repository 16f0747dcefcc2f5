#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Quintara::UI {

// Puts the renderer of its own object on a fixed sorting layer and order, when it wakes and again
// when it starts (after whatever else set them on waking).
class ForceSortingLayer : public Engine::Behaviour {
public:
    std::string SortingLayerName = "Default";
    int SortingOrder = 0;

    void Apply();

protected:
    void Awake() override { Apply(); }
    void Start() override { Apply(); }
};

}  // namespace Quintara::UI
