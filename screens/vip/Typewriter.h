#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace Quintara::Vip {

// Reveals a label one character at a time: 0 visible, then 1, 2 ... up to its length, waiting
// `secondsPerCharacter` of game time after each step.
Engine::Routine Typewriter(Engine::Ref<Engine::Text> text, float secondsPerCharacter);

}  // namespace Quintara::Vip
