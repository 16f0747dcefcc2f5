/*
 * Sizes an image from its texture's proportions and the parent's rectangle, leaving it alone when
 * either is not usable.
 */
#include "presentation/views/ImageScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

namespace Quintara::CanvasUtility {

void ImageScaler::ScaleAndFitImageToParent(Engine::Image& targetImage) {
    if (!targetImage.sprite || !targetImage.sprite->GetTexture()) return;
    const auto& texture = *targetImage.sprite->GetTexture();
    if (texture.Width() <= 0 || texture.Height() <= 0) return;
    const Engine::GameObject* parent = targetImage.gameObject()->parent();
    if (parent == nullptr) return;
    // The laid-out rectangle is preferred, because a stretched parent's size delta is not its real
    // size; the delta serves when there is no layout space.
    const auto space = Engine::RectLayout::SpaceOf(*parent);
    const Engine::Vector2 size = space ? space->rect.size() : parent->rectTransform.sizeDelta;
    const float r = static_cast<float>(texture.Width()) / static_cast<float>(texture.Height());
    // In a 300 x 400 parent, a 200 x 100 texture (r = 2) gets 300 x 150 and a 100 x 200 one (r =
    // 0.5) gets 200 x 400.
    const Engine::Vector2 fitted = r > 1.0f ? Engine::Vector2{size.x, size.x / r} : Engine::Vector2{r * size.y, size.y};
    targetImage.rectTransform().sizeDelta = {std::nearbyint(fitted.x), std::nearbyint(fitted.y)};
}

}  // namespace Quintara::CanvasUtility
