#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/GridLayoutGroup.h"

namespace KVKit {

// Sizes its own rectangle to a vertical grid list: height = number of children times the grid's
// cell height, counted when it starts and again in every frame in which the count changed.
class KVGenericScrollableMenu : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GridLayoutGroup> layoutElement;
    int children = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void Resize();
};

}  // namespace KVKit
