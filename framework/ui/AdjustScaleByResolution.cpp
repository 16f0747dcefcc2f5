/*
 * Derives one factor from the screen height and applies it to both axes, replacing any earlier
 * scale.
 */
#include "framework/ui/AdjustScaleByResolution.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Screen.h"

namespace KVKit {

void AdjustScaleByResolution::Scale() {
    const float height = static_cast<float>(Engine::Screen::height());
    const float target = static_cast<float>(targetResolution);
    float scale = 1.0f;
    if (linear)
        scale = target != 0.0f ? height / target : 1.0f;
    else if (height > target * 0.5f)
        scale = 0.25f;
    else if (height > target * 0.25f)
        scale = 0.5f;
    rectTransform().localScale = {scale, scale};
}

}  // namespace KVKit
