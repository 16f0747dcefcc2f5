#pragma once

namespace Quintara::Audio {

// Where one played sound stands.
enum class AudioState { Playing = 0, Paused = 1, Stopped = 2 };

}  // namespace Quintara::Audio
