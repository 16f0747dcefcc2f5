#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/SpriteRenderer.h"

namespace Quintara::UI {

// Keeps a sprite on a given layer and order or, with forceBehindFather, right behind its parent's
// sprite: the parent's layer and one order lower, followed every frame.
class ForceSpriteBehindFather : public Engine::Behaviour {
public:
    std::string SortingLayerName = "Default";
    int SortingOrder = 0;
    bool forceBehindFather = false;
    Engine::Ref<Engine::SpriteRenderer> fatherRenderer;

    // Applies the layer and order to its own sprite and takes the parent's sprite renderer.
    void Setup();

protected:
    void OnEnable() override { Setup(); }
    void Update() override;

private:
    Engine::Ref<Engine::SpriteRenderer> own_;
};

}  // namespace Quintara::UI
