/*
 * Waits until the first frame ends, then finds the smallest size among the labels that still exist
 * and fixes them all to it.
 */
#include "presentation/views/TextSizeNormalizer.h"

#include <algorithm>

namespace Quintara::UI {

void TextSizeNormalizer::Start() { StartRoutine(NormalizeAfterFirstFrame()); }

Engine::Routine TextSizeNormalizer::NormalizeAfterFirstFrame() {
    co_await Engine::EndOfFrame();
    Normalize();
}

int TextSizeNormalizer::SmallestFontSize() const {
    // 0 stands for "none yet", so the first live label sets the value instead of losing to 0 in
    // std::min.
    int smallest = 0;
    for (const auto& ref : texts)
        if (const Engine::Text* text = ref.Get())
            smallest = smallest == 0 ? text->ResolvedFontSize() : std::min(smallest, text->ResolvedFontSize());
    return smallest;
}

void TextSizeNormalizer::Normalize() {
    const int size = SmallestFontSize();
    if (size <= 0) return;
    for (const auto& ref : texts)
        if (Engine::Text* text = ref.Get()) {
            text->autoSize = false;
            text->fontSize = size;
        }
}

}  // namespace Quintara::UI
