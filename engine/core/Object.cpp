/*
 * Gives each object a shared life record, cleared on destruction, and forwards Destroy to the
 * current Runtime, if any.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace Engine {

Object::Object() : life_(std::make_shared<ObjectLife>()) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

void Destroy(Object* object) {
    if (!object) return;
    if (Runtime* runtime = Runtime::Current()) runtime->RequestDestroy(*object);
}

}  // namespace Engine
