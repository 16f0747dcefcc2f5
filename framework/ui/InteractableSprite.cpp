/*
 * Keeps a sprite's box collider matched to the size at which the sprite is drawn: the renderer and
 * collider are looked up at start, then the collider is resized every frame while both exist.
 */
#include "framework/ui/InteractableSprite.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteRenderer.h"

namespace KVKit {

void InteractableSprite::Start() {
    drageable_ = true;
    CorrectColliderBounds();
}

void InteractableSprite::CorrectColliderBounds() {
    if (!renderer) renderer = GetComponent<Engine::SpriteRenderer>();
    if (!renderer) return;
    bCollider = renderer->GetComponent<Engine::BoxCollider2D>();
    if (!bCollider) return;
    bCollider->size = renderer->WorldBounds().size();
}

void InteractableSprite::Update() {
    if (!bCollider || !renderer) return;
    const float scaleX = Engine::Camera::WorldScaleOf(*gameObject()).x;
    if (scaleX == 0.0f) return;
    // World bounds 6 wide at a scale of 2 give a collider 3 wide.
    bCollider->size = renderer->WorldBounds().size() / scaleX;
}

void InteractableSprite::DraggedAction(Interaction& /*interaction*/, Engine::Vector2 /*clickOffSet*/) {}
void InteractableSprite::TapAction() {}
void InteractableSprite::TouchEndAction() {}

}  // namespace KVKit
