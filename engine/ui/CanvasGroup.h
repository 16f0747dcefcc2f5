#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

class GameObject;

// Acts on everything under its object: alpha multiplies their opacity, interactable false makes
// their selectables refuse input, blocksRaycasts false lets pointers pass through their graphics.
// Groups above it count too unless ignoreParentGroups is set.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on the object and its parents allow.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace Engine
