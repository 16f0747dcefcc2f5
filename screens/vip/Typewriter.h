#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace Quintara::Vip {

// Reveals a label one character at a time: 0 visible, then 1, 2 ... up to its length, waiting
// `secondsPerCharacter` of game time after each step.
inline Engine::Routine Typewriter(Engine::Ref<Engine::Text> text, float secondsPerCharacter) {
    if (!text) co_return;
    // The length is read at every step: a localized label gets its text once it has woken.
    for (int shown = 0; text && shown <= static_cast<int>(text->CharacterCount()); ++shown) {
        text->maxVisibleCharacters = shown;
        co_await Engine::WaitForSeconds(secondsPerCharacter);
    }
    if (text) text->maxVisibleCharacters = -1;
}

}  // namespace Quintara::Vip
