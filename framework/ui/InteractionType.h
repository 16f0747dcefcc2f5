#pragma once

namespace KVKit {

// How a followed pointer interaction started.
enum class InteractionType { touch = 0, click = 1 };

}  // namespace KVKit
