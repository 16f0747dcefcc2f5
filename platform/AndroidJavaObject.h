#pragma once

namespace Platform {

// A handle on an object of the Android application framework. This platform has none, so no
// handle is ever made; the type exists for the helpers that pass such objects along.
class AndroidJavaObject {
public:
    virtual ~AndroidJavaObject() = default;
};

}  // namespace Platform
