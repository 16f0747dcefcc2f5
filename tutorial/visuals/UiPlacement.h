#pragma once
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Tutorial::UiPlacement {

// World space of the engine's UI is canvas units. These work on objects under a canvas; an
// object under none is moved with its local values unchanged.

// The canvas position of the object's pivot.
Engine::Vector2 WorldPosition(const Engine::GameObject& object);
// Moves the object so that its pivot lies at `world` (its anchors and size unchanged).
void SetWorldPosition(Engine::GameObject& object, Engine::Vector2 world);
// Makes `object` a child of `parent` (the last one); with keepWorld its pivot stays where it is
// on the canvas and its scale is made up so its drawn size stays, otherwise its local values stay.
void SetParent(Engine::GameObject& object, Engine::GameObject& parent, bool keepWorld);

}  // namespace Quintara::Tutorial::UiPlacement
