#pragma once

namespace Quintara::Erase {

// The kinds of event a map button stands for.
enum class EventType { ErasedMinigame = 0 };

}  // namespace Quintara::Erase
