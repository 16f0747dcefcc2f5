/*
 * Grows a rectangle over one safe area inset. The inset comes from UICanvasSafeArea in pixels, is
 * divided into the parent's units, and then changes both size and position.
 */
#include "presentation/views/UICanvasExtendOverSafeArea.h"

#include "engine/core/GameObject.h"
#include "presentation/views/UICanvasSafeArea.h"

namespace Quintara::UI {

void UICanvasExtendOverSafeArea::ExtendCanvas() {
    Engine::GameObject* object = target ? target.Get() : gameObject();
    const SafeAreaOffsets insets = UICanvasSafeArea::GetSafeAreaOffsets();
    // At 2 pixels per unit, a 60 pixel inset becomes 30 units.
    const Engine::Vector2 perUnit = UICanvasSafeArea::PixelsPerParentUnit(*object);
    const float left = insets.left / perUnit.x;
    const float right = insets.right / perUnit.x;
    const float top = insets.top / perUnit.y;
    const float bottom = insets.bottom / perUnit.y;
    auto& t = object->rectTransform;
    switch (Direction) {
        case ExtendOverSafeAreaDirection::Up:
            // Growth spreads around the pivot, so the position has to move too: with pivot 0.5 and
            // an inset of 40, the height gains 40 and the centre rises 20, which leaves the bottom
            // edge in place.
            t.sizeDelta += {0.0f, top};
            t.anchoredPosition += {0.0f, t.pivot.y * top};
            break;
        case ExtendOverSafeAreaDirection::Right:
            t.sizeDelta += {right, 0.0f};
            t.anchoredPosition += {t.pivot.x * right, 0.0f};
            break;
        case ExtendOverSafeAreaDirection::Down:
            t.sizeDelta += {0.0f, bottom};
            t.anchoredPosition -= {0.0f, t.pivot.y * bottom};
            break;
        case ExtendOverSafeAreaDirection::Left:
            t.sizeDelta += {left, 0.0f};
            t.anchoredPosition -= {t.pivot.x * left, 0.0f};
            break;
    }
}

}  // namespace Quintara::UI
