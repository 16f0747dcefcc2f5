/*
 * Lays out a UI tree and flattens it into a list of draw items, which is then drawn or searched
 * for pointer hits. UpdateLayout starts at the canvas's object and Visit recurses from there,
 * giving each element it reaches the next slot in the node list and comparing it with what that
 * slot held in the previous pass. Render lays out nothing itself: it draws the items of the last
 * pass, so a pass has to come first. All canvases share one registry, filled by the constructor
 * and emptied by the destructor, and one screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

namespace Engine {

namespace {

// A function-local static is built on first use, so a canvas created while other statics are
// initialized still finds the list ready.
std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

Vector2 g_screenSize{1080.0f, 1920.0f};

// The comparison is exact, without tolerance. A transform field that affects placement has to be
// compared here, or changing it would leave the element at its cached rectangle.
bool SameTransform(const RectTransform& a, const RectTransform& b) {
    return a.anchorMin == b.anchorMin && a.anchorMax == b.anchorMax && a.pivot == b.pivot &&
           a.anchoredPosition == b.anchoredPosition && a.sizeDelta == b.sizeDelta && a.localScale == b.localScale;
}

// No clip means unlimited, so r comes back whole. Rectangles that do not meet give a zero size
// rather than no value, which would mean unclipped: a clip over x 0 to 100 and r over 150 to 200
// give x0 = 150, x1 = 100 and width 0.
std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& r) {
    if (!clip) return r;
    const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
    const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Strict comparisons make rectangles that merely share an edge count as apart: 0 to 100 and 100 to
// 200 do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Counts the object itself, so an object without a parent has depth 1 and null has 0.
int Depth(const GameObject* o) {
    int d = 0;
    for (; o != nullptr; o = o->parent()) ++d;
    return d;
}

}  // namespace

Canvas::Canvas() { AllCanvases().push_back(this); }

Canvas::~Canvas() { std::erase(AllCanvases(), this); }

// Each side is kept at 1 or more, so a window reported as 0 by 0 cannot produce a zero scale
// factor, by which CanvasSize and ScreenToCanvas divide.
void Canvas::SetScreenSize(int width, int height) {
    g_screenSize = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Vector2 Canvas::ScreenSize() { return g_screenSize; }

// With a reference of 1080 by 1920 on a 540 by 1200 screen the ratios are 0.5 and 0.625. The
// smaller, 0.5, wins, and CanvasSize becomes 1080 by 2400. A reference side of zero or less counts
// as ratio 1.
float Canvas::ScaleFactor() const {
    const float sx = referenceResolution.x > 0 ? g_screenSize.x / referenceResolution.x : 1.0f;
    const float sy = referenceResolution.y > 0 ? g_screenSize.y / referenceResolution.y : 1.0f;
    return std::min(sx, sy);
}

Vector2 Canvas::CanvasSize() const { return g_screenSize / ScaleFactor(); }

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    const float s = ScaleFactor();
    return {p.x * s, g_screenSize.y - p.y * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    const float s = ScaleFactor();
    return {p.x / s, (g_screenSize.y - p.y) / s};
}

// The screen rectangle starts at its top edge, which is yMax in canvas units. At scale 0.5 on a
// screen 1200 high, a rectangle with y 100 and height 200 lands at screen y 1200 - 300 * 0.5 =
// 1050 with height 100.
ScreenRect Canvas::CanvasToScreen(const Rect& r) const {
    const float s = ScaleFactor();
    return {r.x * s, g_screenSize.y - r.yMax() * s, r.width * s, r.height * s};
}

// The cached lists spare the dynamic casts on passes where the components are the same. Enabled
// state is deliberately left out of them and tested by Visit on every pass.
void Canvas::Classify(Node& node, const GameObject& object) {
    if (node.sorted == &object && node.componentsVersion == object.ComponentsVersion()) return;
    node.sorted = &object;
    node.componentsVersion = object.ComponentsVersion();
    node.graphics.clear();
    node.lives.clear();
    node.parts.clear();
    node.hasCanvas = false;
    for (const auto& component : object.components()) {
        Component* c = component.get();
        node.lives.push_back(c->Life());
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            node.graphics.push_back(g);
        } else if (dynamic_cast<Canvas*>(c) != nullptr) {
            node.hasCanvas = true;
        } else if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c)) {
            node.parts.push_back({fitter, Node::Kind::Fitter});
        } else if (auto* group = dynamic_cast<LayoutGroup*>(c)) {
            node.parts.push_back({group, Node::Kind::Group});
        } else if (auto* alpha = dynamic_cast<CanvasGroup*>(c)) {
            node.parts.push_back({alpha, Node::Kind::Alpha});
        } else if (auto* mask = dynamic_cast<RectMask*>(c)) {
            node.parts.push_back({mask, Node::Kind::Mask});
        }
    }
}

// The order inside matters: fitters change the element's size, then its rectangle is computed,
// then its group arranges the children, then its graphics are listed, and the children come last.
// `inherited` is passed by value, so what one branch changes does not leak into its siblings.
void Canvas::Visit(GameObject& object, const LayoutSpace& parentSpace, bool parentChanged, Inherited inherited,
                   std::size_t& index, bool isRoot) {
    // Growing the list can move every node, so no reference to a node may be held across a
    // recursive call; `self` is the index to look it up again.
    if (index >= nodes_.size()) nodes_.resize(index + 1);
    const std::size_t self = index++;
    Classify(nodes_[self], object);
    // A canvas of its own lays out and draws itself.
    if (!isRoot && nodes_[self].hasCanvas) return;
    ++stats_.elements;

    LayoutGroup* group = nullptr;
    const RectMask* mask = nullptr;
    // These refer to this call's own copy, so the groups found below affect this object's graphics
    // as well as its children.
    float& alpha = inherited.alpha;
    bool& blocks = inherited.blocks;
    for (const Node::Part& entry : nodes_[self].parts) {
        Behaviour* part = entry.behaviour;
        if (part->IsDestroyRequested() || !part->enabled()) continue;
        switch (entry.kind) {
            case Node::Kind::Fitter:
                // Fitting runs before the transform comparison further down, so a new size is
                // picked up in the same pass. The root is left out because UpdateLayout has
                // already settled its rectangle.
                if (!isRoot && static_cast<ContentSizeFitter*>(part)->Fit()) ++stats_.sizesFitted;
                break;
            case Node::Kind::Group:
                group = static_cast<LayoutGroup*>(part);
                break;
            case Node::Kind::Alpha: {
                const auto* cg = static_cast<const CanvasGroup*>(part);
                // Drops what was gathered so far: with 0.5 inherited, a group of alpha 0.8 gives
                // 0.4, but 0.8 if it ignores its parents.
                if (cg->ignoreParentGroups) {
                    alpha = 1.0f;
                    blocks = true;
                }
                alpha *= Mathf::Clamp01(cg->alpha);
                blocks = blocks && cg->blocksRaycasts;
                break;
            }
            case Node::Kind::Mask:
                mask = static_cast<const RectMask*>(part);
                break;
        }
    }

    Node& node = nodes_[self];
    // A moved parent moves everything below it, so the flag is handed down. A different object in
    // the slot, as when an earlier sibling was inserted, means the cached rectangle belongs to
    // another element.
    bool changed = parentChanged;
    if (isRoot) {
        changed = changed || node.object != &object;
        if (changed) node.space = parentSpace;
    } else if (changed || node.object != &object || !SameTransform(node.transform, object.rectTransform)) {
        node.space = RectLayout::Child(parentSpace, object.rectTransform);
        changed = true;
    }
    if (changed) {
        ++stats_.rectsComputed;
        node.object = &object;
        node.transform = object.rectTransform;
    }
    const LayoutSpace space = node.space;  // the node list may grow below
    // Runs once the element's own size is known and before the children are visited, so their
    // transform comparison already sees the new placement.
    if (group != nullptr && group->Arrange(space.rect.size())) ++stats_.groupsArranged;

    const Rect canvasRect = space.CanvasRect();
    const float pixelsPerUnit = ScaleFactor();
    const auto& clip = inherited.clip;
    const auto& hole = inherited.hole;
    for (Graphic* graphic : nodes_[self].graphics) {
        if (!graphic->enabled() || graphic->IsDestroyRequested()) continue;
        // Called on each pass for every enabled graphic, including those the clip or hole then
        // leaves out of the list.
        graphic->OnLayout(space.rect, space.scale, pixelsPerUnit);
        if (clip && !Overlaps(*clip, canvasRect)) continue;
        if (hole && Intersect(hole, canvasRect) == canvasRect) continue;  // wholly inside the hole
        // Alpha is not tested here: a fully transparent raycast target still takes pointers unless
        // a group stops blocking them. The visual key makes a changed look count as a difference
        // in NeedsRedraw even when the rectangle stays.
        items_.push_back({graphic, canvasRect, space.scale, alpha, clip, hole, graphic->raycastTarget && blocks,
                          graphic->ComputeVisualKey()});
    }
    // Applied after this object's graphics were listed, so a mask cuts its children but not its
    // own picture. Nested clips narrow one another, whereas an inner hole replaces the outer one.
    if (mask != nullptr) {
        if (mask->inverted)
            inherited.hole = canvasRect;
        else
            inherited.clip = Intersect(clip, canvasRect);
    }
    ListChildren(nodes_[self], object);
    // By index: the node list may grow (and move) while the children are visited.
    for (std::size_t i = 0; i < nodes_[self].children.size(); ++i)
        Visit(*nodes_[self].children[i], space, changed, inherited, index, false);
}

// The filtered list is reused while the version stays, so it relies on that version changing
// whenever a child is added, removed, reordered, activated, deactivated or asked to be destroyed.
void Canvas::ListChildren(Node& node, const GameObject& object) {
    if (node.childrenOf == &object && node.childrenVersion == object.ChildrenVersion()) return;
    node.childrenOf = &object;
    node.childrenVersion = object.ChildrenVersion();
    node.children.clear();
    for (const auto& child : object.children())
        if (child->activeSelf() && !child->IsDestroyRequested()) node.children.push_back(child.get());
}

void Canvas::UpdateLayout() {
    stats_ = {};
    items_.clear();
    laidOutFreed_ = Object::FreedCount();
    drawnLastLayout_ = false;
    GameObject* root = gameObject();
    if (root == nullptr) return;
    const bool screenChanged = laidOutScreen_ != g_screenSize;
    laidOutScreen_ = g_screenSize;
    const auto space = RectLayout::SpaceOf(*root);
    std::size_t index = 0;
    // A canvas inside another takes its place from it (and the groups above apply to it).
    const bool nested = root->parent() != nullptr && space && RectLayout::SpaceOf(*root->parent());
    // Starts at the parent because Visit applies the root's own groups; starting at the root would
    // count an alpha of 0.5 twice, as 0.25.
    const float alpha = nested ? CanvasGroup::AlphaAt(*root->parent()) : 1.0f;
    const bool blocks = nested ? CanvasGroup::BlocksRaycastsAt(*root->parent()) : true;
    const LayoutSpace rootSpace = space ? *space : RectLayout::Root(CanvasSize());
    const bool rootMoved =
        !nodes_.empty() && !(nodes_[0].space.rect == rootSpace.rect && nodes_[0].space.origin == rootSpace.origin &&
                             nodes_[0].space.scale == rootSpace.scale);
    Visit(*root, rootSpace, screenChanged || rootMoved, {alpha, blocks, std::nullopt, std::nullopt}, index, true);
    // `index` is now the number of slots used; the rest are left over from a larger tree.
    nodes_.resize(index);
}

// The returned reference is to the canvas's own list, which the next layout pass overwrites.
const std::vector<Canvas::DrawItem>& Canvas::CollectGraphics() {
    UpdateLayout();
    return items_;
}

void Canvas::Render(IRenderer& renderer) { Render(renderer, nullptr); }

void Canvas::Render(IRenderer& renderer, const std::uint8_t* shown) {
    std::optional<Rect> current;
    // Sends a clip to the renderer just when it differs from the last one. `current` starts empty,
    // so no clip may be set on entry.
    auto setClip = [&](const std::optional<Rect>& clip) {
        if (clip == current) return;
        current = clip;
        renderer.SetClipRect(clip ? std::optional<ScreenRect>(CanvasToScreen(*clip)) : std::nullopt);
    };
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (shown != nullptr && shown[i] == 0) continue;
        const DrawItem& item = items_[i];
        const GraphicDrawArgs args{*this, item.canvasRect, item.scale, item.alpha};
        if (!item.hole) {
            setClip(item.clip);
            item.graphic->Draw(renderer, args);
            continue;
        }
        // Around a hole: drawn once in each band beside it (left, right, below, above).
        const Rect& h = *item.hole;
        const Rect& r = item.canvasRect;
        // An item covering 0 to 100 both ways with a hole from 40 to 60 gives a left band 40 wide
        // and 100 high, a right one alike, and 20 by 40 below and above. The bands do not overlap,
        // so a translucent graphic is not blended twice.
        const Rect bands[4] = {{r.x, r.y, h.x - r.x, r.height},
                               {h.xMax(), r.y, r.xMax() - h.xMax(), r.height},
                               {h.x, r.y, h.width, h.y - r.y},
                               {h.x, h.yMax(), h.width, r.yMax() - h.yMax()}};
        for (const Rect& band : bands) {
            const auto clip = Intersect(item.clip, band);
            // A band has zero size where the hole reaches the item's edge and a negative one where
            // it goes past it.
            if (band.width <= 0 || band.height <= 0 || clip->width <= 0 || clip->height <= 0) continue;
            setClip(clip);
            item.graphic->Draw(renderer, args);
        }
    }
    // Leaves the renderer unclipped for whatever draws next.
    setClip(std::nullopt);
    // The whole list is recorded even if `shown` skipped some items, since NeedsRedraw compares
    // complete lists.
    drawn_ = items_;
    drawnLastLayout_ = true;
}

bool Canvas::ItemsAreShown() const {
    return drawnLastLayout_ && laidOutScreen_ == g_screenSize && laidOutFreed_ == Object::FreedCount();
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::ForceUpdateCanvases() {
    auto canvases = ActiveCanvases();
    // A nested canvas takes its place from its parents, which the outer canvas's fitters and
    // groups may just have changed. Equal depths keep their drawing order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return Depth(a->gameObject()) < Depth(b->gameObject()); });
    for (Canvas* c : canvases) c->UpdateLayout();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : AllCanvases())
        if (c->IsActiveAndEnabled() && !c->IsDestroyRequested()) out.push_back(c);
    // The registry is in creation order, and a stable sort keeps that order among equal sorting
    // orders.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace Engine
