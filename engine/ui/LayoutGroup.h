#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"

namespace Engine {

class GameObject;
class VisualKey;

// Space kept free inside a layout group's rectangle, in its units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

// Places its active children (those not ignoring layout) inside its rectangle. The canvas's
// layout pass calls Arrange each frame; a group arranges again only when its rectangle, its
// settings, its children or their sizes changed since it last did.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What the group needs along an axis (0 horizontal, 1 vertical), padding included.
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int /*axis*/) const { return 0.0f; }

    // Whether the placement depends on the children's own sizes (then their size fitters run first).
    virtual bool ReadsChildSizes() const { return true; }
    // Places the children for this rectangle size; returns whether it had to.
    bool Arrange(Vector2 size);
    // Makes the next Arrange place the children whatever changed.
    void MarkForRebuild() { signature_ = 0; }
    int RebuildCount() const { return rebuilds_; }

protected:
    virtual void ArrangeChildren(Vector2 size) = 0;
    // Settings of the concrete group and whatever it reads from its children.
    virtual void AddToSignature(VisualKey& key) const = 0;

    // Sets a child's rectangle as an offset from the group's top-left corner (y down).
    static void SetChildRect(GameObject& child, Vector2 groupSize, float x, float yFromTop, float width, float height);
    // The offset along an axis of a block of `used` inside `available` by the child alignment.
    float AlignmentOffset(int axis, float available, float used) const;

private:
    std::uint64_t signature_ = 0;
    int rebuilds_ = 0;
};

}  // namespace Engine
