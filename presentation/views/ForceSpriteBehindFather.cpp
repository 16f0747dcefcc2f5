/*
 * Setup writes the configured layer and order to the object's own sprite and looks up the
 * parent's; Update then corrects the sprite whenever it differs from the fields.
 */
#include "presentation/views/ForceSpriteBehindFather.h"

#include "engine/core/GameObject.h"

namespace Quintara::UI {

void ForceSpriteBehindFather::Setup() {
    own_ = Engine::Ref<Engine::SpriteRenderer>(GetComponent<Engine::SpriteRenderer>());
    if (auto* own = own_.Get()) {
        own->sortingLayerName = SortingLayerName;
        own->sortingOrder = SortingOrder;
    }
    Engine::GameObject* parent = gameObject()->parent();
    fatherRenderer =
        Engine::Ref<Engine::SpriteRenderer>(parent ? parent->GetComponent<Engine::SpriteRenderer>() : nullptr);
}

void ForceSpriteBehindFather::Update() {
    if (forceBehindFather && fatherRenderer) {
        // The followed values overwrite the public fields: a parent at order 5 leaves SortingOrder
        // at 4. Turning forceBehindFather off later keeps the last values, not the configured
        // ones.
        SortingLayerName = fatherRenderer->sortingLayerName;
        SortingOrder = fatherRenderer->sortingOrder - 1;
    }
    auto* own = own_.Get();
    if (!own) return;
    if (own->sortingLayerName != SortingLayerName) own->sortingLayerName = SortingLayerName;
    if (own->sortingOrder != SortingOrder) own->sortingOrder = SortingOrder;
}

}  // namespace Quintara::UI
