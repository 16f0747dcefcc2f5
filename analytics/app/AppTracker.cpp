/*
 * Asks the engine to destroy this component when Start runs.
 */
#include "analytics/app/AppTracker.h"

namespace KVKit::App {

void AppTracker::Start() { Engine::Destroy(this); }

}  // namespace KVKit::App
