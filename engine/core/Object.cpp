/*
 * Links each object to its handles' shared record and forwards destroy requests to the current
 * Runtime.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace Engine {

Object::Object() : life_(std::make_shared<ObjectLife>()) { life_->object = this; }

namespace {
std::uint64_t g_freed = 0;
}  // namespace

Object::~Object() {
    // Runs after derived destructors, so handles still resolve during those.
    life_->object = nullptr;
    ++g_freed;
}

std::uint64_t Object::FreedCount() { return g_freed; }

void Destroy(Object* object) {
    if (!object) return;
    // With no current Runtime the request is dropped.
    if (Runtime* runtime = Runtime::Current()) runtime->RequestDestroy(*object);
}

}  // namespace Engine
