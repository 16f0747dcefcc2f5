#pragma once
#include <functional>
#include <string>

namespace Engine {

class GameObject;

// An animation defined in code: how long it lasts, whether it loops, and how it poses the
// animated object at a time into it.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    // Poses `object` at `seconds` into the clip: wrapped for a looping clip, held at the end
    // for one that does not loop. May be empty (a state that only marks time).
    std::function<void(GameObject& object, float seconds)> sample;
    // The pose is the same at every time (a state that holds a pose, looping or not): once shown,
    // playing it on changes nothing, so an animator resting in it asks for no frames.
    bool still = false;
};

}  // namespace Engine
