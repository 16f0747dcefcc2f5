#pragma once

namespace Engine {

class GameObject;

class LayoutRebuilder {
public:
    // Lays out the object's canvas now, with every layout group on the object and under it
    // arranging its children whatever changed; code that reads sizes in the same frame calls it.
    static void ForceRebuildLayoutImmediate(GameObject& object);
};

}  // namespace Engine
