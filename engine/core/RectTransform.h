#pragma once
#include "engine/core/Math.h"

namespace Engine {

// Layout of a UI element relative to its parent's rectangle. Anchors and pivot are fractions
// of the parent's size (0,0 = bottom-left); anchoredPosition is the pivot's offset from the
// anchor reference point; sizeDelta is the size added to the anchors' span. Plain data: the UI
// layer computes rectangles from it.
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 localScale{1.0f, 1.0f};

    // The rectangle this transform occupies inside a parent rectangle, in the parent's space
    // (unscaled; localScale applies around the pivot when drawing).
    Rect RectIn(const Rect& parent) const {
        const float minX = parent.x + parent.width * anchorMin.x;
        const float minY = parent.y + parent.height * anchorMin.y;
        const float maxX = parent.x + parent.width * anchorMax.x;
        const float maxY = parent.y + parent.height * anchorMax.y;
        const float w = (maxX - minX) + sizeDelta.x;
        const float h = (maxY - minY) + sizeDelta.y;
        const float refX = minX + (maxX - minX) * pivot.x;
        const float refY = minY + (maxY - minY) * pivot.y;
        const float px = refX + anchoredPosition.x;
        const float py = refY + anchoredPosition.y;
        return {px - w * pivot.x, py - h * pivot.y, w, h};
    }
};

}  // namespace Engine
