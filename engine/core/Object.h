#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object;

// Shared between an object and the weak handles to it; `object` turns null when the object is
// destroyed, so every handle sees the destruction at once.
struct ObjectLife {
    Object* object = nullptr;
};

// The base of everything a scene owns (game objects and components). Not copyable: identity
// matters, since handles point at one particular object.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once Destroy was asked for; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

    // How many objects have been freed so far: while it stays, every object seen before still exists.
    static std::uint64_t FreedCount();

protected:
    friend class Runtime;
    bool destroyRequested_ = false;

private:
    std::shared_ptr<ObjectLife> life_;
};

// Asks for the destruction of a game object (with its children and components) or of one
// component. The object is destroyed at the end of the current frame, after the end-of-frame
// routines; a null pointer or a repeated request does nothing.
void Destroy(Object* object);
inline void Destroy(Object& object) { Destroy(&object); }

}  // namespace Engine
