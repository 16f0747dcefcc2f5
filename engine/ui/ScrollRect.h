#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class GameObject;

// A content rectangle dragged inside a viewport (its parent). Clamped keeps the content covering
// the viewport; Elastic lets it go past while dragged and springs back; with inertia a released
// drag keeps moving and slows by decelerationRate per second. Normalized positions run 0..1:
// horizontal 0 shows the left edge, vertical 0 the bottom edge. The paging helpers treat the
// content as pageCount equal pages along one axis.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport;  // this object when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    UiEvent<Vector2> onValueChanged;  // the normalized position

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool IsDragging() const { return dragging_; }

    Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetNormalizedPosition(Vector2 p) {
        SetNormalizedPosition(p.x, 0);
        SetNormalizedPosition(p.y, 1);
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // The normalized position (along axis 0 or 1) of a page, and the page nearest the current one.
    static float NormalizedPositionOfPage(int page, int pageCount);
    int NearestPage(int pageCount, int axis) const;
    void ScrollToPage(int page, int pageCount, int axis);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

private:
    struct Bounds {
        Rect view;     // in the viewport's own units
        Rect content;  // the content in the same units
        bool valid = false;
    };
    Bounds GetBounds() const;
    // How far the content must move (per axis) to be back in bounds.
    Vector2 OffsetToBounds(const Bounds& b, Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentPosition(Vector2 position);
    Vector2 PointerLocal(const PointerEventData& e) const;
    Vector2 ContentScale() const;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    bool havePrevious_ = false;
    std::optional<Vector2> lastNormalized_;  // none before the first frame
};

}  // namespace Engine
