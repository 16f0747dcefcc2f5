#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

bool LayoutGroup::Arrange(Vector2 size) {
    // Children sized by their content take that size before they are placed, in this same pass.
    if (ReadsChildSizes() && gameObject() != nullptr) {
        for (const auto& child : gameObject()->children()) {
            if (!child->activeSelf() || child->IsDestroyRequested()) continue;
            if (auto* fitter = child->GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter->enabled())
                fitter->Fit();
        }
    }
    VisualKey key;
    key.Add(size).Add(padding).Add(childAlignment);
    VisualKey ownKey;
    AddToSignature(ownKey);
    const std::uint64_t own = ownKey.Value();
    key.Add(own);
    if (gameObject() != nullptr) {
        for (const auto& child : gameObject()->children()) {
            key.Add(child.get()).Add(LayoutUtility::TakesPart(*child));
            const RectTransform& t = child->rectTransform;
            key.Add(t.anchorMin).Add(t.anchorMax).Add(t.pivot).Add(t.anchoredPosition).Add(t.sizeDelta);
        }
    }
    const std::uint64_t signature = key.Value() | 1;  // never 0, the "rebuild" mark
    if (signature == signature_) return false;
    ArrangeChildren(size);
    ++rebuilds_;
    // The signature is taken after arranging, so the positions just set count as unchanged.
    VisualKey after;
    after.Add(size).Add(padding).Add(childAlignment).Add(own);
    if (gameObject() != nullptr) {
        for (const auto& child : gameObject()->children()) {
            after.Add(child.get()).Add(LayoutUtility::TakesPart(*child));
            const RectTransform& t = child->rectTransform;
            after.Add(t.anchorMin).Add(t.anchorMax).Add(t.pivot).Add(t.anchoredPosition).Add(t.sizeDelta);
        }
    }
    signature_ = after.Value() | 1;
    return true;
}

void LayoutGroup::SetChildRect(GameObject& child, Vector2 groupSize, float x, float yFromTop, float width,
                               float height) {
    RectTransform& t = child.rectTransform;
    (void)groupSize;
    t.anchorMin = t.anchorMax = {0.0f, 1.0f};
    t.sizeDelta = {width, height};
    t.anchoredPosition = {x + width * t.pivot.x, -(yFromTop + height * (1.0f - t.pivot.y))};
}

float LayoutGroup::AlignmentOffset(int axis, float available, float used) const {
    const int a = static_cast<int>(childAlignment);
    // Horizontal: column 0 left, 1 centre, 2 right. Vertical (from the top): row 0 top, 1 middle, 2 bottom.
    const float fraction = (axis == 0 ? a % 3 : a / 3) * 0.5f;
    return (available - used) * fraction;
}

}  // namespace Engine
