/*
 * Works out anchors, pivot, size and offset together from a named point, overwriting whatever the
 * transform held. With insets left 10 and right 30 in a parent 100 wide, Fill gives sizeDelta.x
 * -40 and anchoredPosition.x -10, so the element spans 10 to 70.
 */
#include "engine/ui/RectAnchors.h"

namespace Engine {

Vector2 RectAnchors::Fraction(TextAnchor point) {
    // Relies on TextAnchor counting row by row from the upper left: 5 is column 2, row 1, giving
    // {1, 0.5}.
    const int a = static_cast<int>(point);
    // Columns left, centre, right; rows from the top.
    return {(a % 3) * 0.5f, 1.0f - (a / 3) * 0.5f};
}

void RectAnchors::Fill(RectTransform& t, const Insets& inset) {
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 0.5f};
    t.sizeDelta = {-(inset.left + inset.right), -(inset.top + inset.bottom)};
    t.anchoredPosition = {(inset.left - inset.right) / 2, (inset.bottom - inset.top) / 2};
}

void RectAnchors::FillWidth(RectTransform& t, TextAnchor edge, float height, const Insets& inset) {
    const float y = Fraction(edge).y;
    t.anchorMin = {0, y};
    t.anchorMax = {1, y};
    t.pivot = {0.5f, y};
    t.sizeDelta = {-(inset.left + inset.right), height};
    // Exact comparison works because Fraction yields just 0, 0.5 or 1.
    const float offset = y == 1.0f ? -inset.top : y == 0.0f ? inset.bottom : (inset.bottom - inset.top) / 2;
    t.anchoredPosition = {(inset.left - inset.right) / 2, offset};
}

void RectAnchors::Pin(RectTransform& t, TextAnchor point, Vector2 size, Vector2 offset) {
    const Vector2 at = Fraction(point);
    t.anchorMin = t.anchorMax = t.pivot = at;
    t.sizeDelta = size;
    t.anchoredPosition = offset;
}

}  // namespace Engine
