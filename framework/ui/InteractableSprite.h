#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace Engine

namespace KVKit {

class Interaction;

// A sprite in the world that pointers can reach: its 2D box collider (on the renderer's object)
// follows the sprite's size, so Engine::BoxCollider2D::HitAt finds it where the sprite shows.
// The drag, tap and release hooks do nothing here; subclasses give them meaning.
class InteractableSprite : public Engine::Behaviour {
public:
    float arbitraryFactor = 0.0f;                  // kept; not read
    Engine::Ref<Engine::SpriteRenderer> renderer;  // the one on this object when not set
    bool userInteracting = false;                  // kept; not read
    Engine::Ref<Engine::BoxCollider2D> bCollider;

    bool drageable() const { return drageable_; }
    void drageable(bool value) { drageable_ = value; }

    // Takes the renderer (when not set) and the collider of the renderer's object, and sizes the
    // collider to the renderer's world bounds.
    void CorrectColliderBounds();

    virtual void DraggedAction(Interaction& interaction, Engine::Vector2 clickOffSet);
    virtual void TapAction();
    virtual void TouchEndAction();

protected:
    void Start() override;
    // Keeps the collider at the renderer's world size divided by the object's world scale in x.
    void Update() override;

private:
    bool drageable_ = false;
};

}  // namespace KVKit
