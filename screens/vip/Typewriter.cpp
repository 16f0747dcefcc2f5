#include "screens/vip/Typewriter.h"

namespace Quintara::Vip {

// Defined here rather than inline in the header: the compiler's frame type of an inline coroutine
// differs between the translation units that use it, which link-time optimisation reports as a
// one-definition-rule violation.
Engine::Routine Typewriter(Engine::Ref<Engine::Text> text, float secondsPerCharacter) {
    if (!text) co_return;
    // The length is read at every step: a localized label gets its text once it has woken.
    for (int shown = 0; text && shown <= static_cast<int>(text->CharacterCount()); ++shown) {
        text->maxVisibleCharacters = shown;
        co_await Engine::WaitForSeconds(secondsPerCharacter);
    }
    if (text) text->maxVisibleCharacters = -1;
}

}  // namespace Quintara::Vip
