#pragma once
#include <string>

#include "engine/anim/TimelineDirector.h"

namespace Engine {

// A clip's reference to a scene object, by name; the playing director holds the object.
template <class T>
struct ExposedReference {
    std::string exposedName;

    // The object the director holds under the name, when it is a T; else null.
    T* Resolve(const TimelineDirector& director) const {
        return dynamic_cast<T*>(director.GetReferenceValue(exposedName));
    }
};

}  // namespace Engine
