#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/RectLayout.h"

namespace Engine {

class Component;
class GameObject;
class Graphic;
struct ObjectLife;

// The root of a UI tree. Its canvas space has the reference resolution's proportions scaled to
// the screen so that the whole reference area shows (the shorter fit decides; the other axis
// gets more room). Canvas units have the origin at the bottom left and y up; the screen's
// origin is at the top left with y down.
// A canvas under another one is laid out as an element of it but draws (and catches pointers) in
// its own pass, by its sorting order, with the objects under it.
//
// Layout is kept between frames: each pass walks the tree, and an element whose transform and
// parent rectangle are unchanged keeps its rectangle; size fitters and layout groups act first,
// and a group arranges its children again only when something it reads changed.
class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    Vector2 referenceResolution{1080.0f, 1920.0f};
    int sortingOrder = 0;  // higher draws later, on top

    // The screen every canvas shows on, in pixels; the UI system sets it from the renderer.
    static void SetScreenSize(int width, int height);
    static Vector2 ScreenSize();

    float ScaleFactor() const;   // screen pixels per canvas unit
    Vector2 CanvasSize() const;  // the screen in canvas units
    Vector2 CanvasToScreen(Vector2 canvasPosition) const;
    Vector2 ScreenToCanvas(Vector2 screenPosition) const;
    ScreenRect CanvasToScreen(const Rect& canvasRect) const;

    // A graphic to draw with its rectangle and scale in canvas units, in drawing order.
    struct DrawItem {
        Graphic* graphic;
        Rect canvasRect;
        Vector2 scale;
        float alpha = 1.0f;        // of the canvas groups above
        std::optional<Rect> clip;  // of the masks above, canvas units
        std::optional<Rect> hole;  // of the inverted mask above: nothing shows inside it
        bool raycast = false;      // takes pointers (raycast target, not let through by a group)
        std::uint64_t visualKey = 0;
        bool operator==(const DrawItem&) const = default;
        // Whether a point in canvas units lies where the item shows.
        bool Shows(Vector2 p) const {
            return canvasRect.Contains(p) && (!clip || clip->Contains(p)) && (!hole || !hole->Contains(p));
        }
    };
    // Brings the layout up to date and returns the enabled graphics under this canvas that are
    // active in the hierarchy, parents before children, siblings in order (those a mask hides
    // entirely are left out).
    const std::vector<DrawItem>& CollectGraphics();
    void UpdateLayout();
    // Whether the items differ from those drawn by the last Render.
    bool NeedsRedraw() const { return items_ != drawn_; }
    void Render(IRenderer& renderer);
    // Draws the items whose entry in `shown` (one per item, in order) is not zero; all with null.
    void Render(IRenderer& renderer, const std::uint8_t* shown);
    // The items of the last layout pass, as Render draws them.
    const std::vector<DrawItem>& Items() const { return items_; }
    // Whether the items of the last layout pass are those drawn last, on the same screen, with no
    // object freed since (so every graphic they name still exists): what the player sees.
    bool ItemsAreShown() const;
    // Takes the items as drawn: the screen shows them although a partial frame drew none of them.
    void MarkDrawn() {
        drawn_ = items_;
        drawnLastLayout_ = true;
    }
    // Takes the items as shown: the frame drew nothing because nothing of them changed on screen.
    void MarkShown() { drawnLastLayout_ = true; }
    // Set by the UI system as it draws a frame.
    void SetCovered(bool covered) { covered_ = covered; }
    // Whether the last frame drew nothing of this canvas because opaque graphics of canvases above
    // it cover all of it (a screen under a full-screen one): what animates only for the eye may rest.
    bool IsCovered() const { return covered_; }

    // What the last layout pass did.
    struct LayoutStats {
        int elements = 0;        // elements visited
        int rectsComputed = 0;   // rectangles recomputed (the rest were unchanged)
        int groupsArranged = 0;  // layout groups that placed their children again
        int sizesFitted = 0;     // content size fitters that changed their element
    };
    const LayoutStats& LastLayoutStats() const { return stats_; }

    // The nearest canvas on the object or above it, or null.
    static Canvas* Of(const GameObject& object);

    // Brings every active canvas's layout up to date now (outer canvases first).
    static void ForceUpdateCanvases();

    // Enabled canvases active in the hierarchy, in drawing order (sorting order, then creation).
    static std::vector<Canvas*> ActiveCanvases();

private:
    struct Node {
        const GameObject* object = nullptr;
        RectTransform transform;
        LayoutSpace space;
        // The object whose components were last sorted into the parts below, and their version
        // then (no two objects share one, so a match means the very same components).
        const GameObject* sorted = nullptr;
        std::uint64_t componentsVersion = 0;
        // Weak handles on those components' lives: they keep each life's block until the node is
        // sorted again. Without them ASan finds a map button's handle on its clip released after
        // the block is gone (a strong count dropped one too many somewhere): find that first.
        std::vector<std::weak_ptr<ObjectLife>> lives;
        std::vector<Graphic*> graphics;
        // Fitters, layout groups, canvas groups and masks, in order, each with its kind as sorted.
        enum class Kind { Fitter, Group, Alpha, Mask };
        struct Part {
            Behaviour* behaviour;
            Kind kind;
        };
        std::vector<Part> parts;
        bool hasCanvas = false;
        // The object's active children not asked to be destroyed, as of its children version then
        // (inactive ones are not even looked at while the version stays).
        const GameObject* childrenOf = nullptr;
        std::uint64_t childrenVersion = 0;
        std::vector<GameObject*> children;
    };
    // Lists the object's children to visit unless the node's list is still theirs.
    static void ListChildren(Node& node, const GameObject& object);
    // Sorts the object's components into the node's parts unless they are those of last time.
    static void Classify(Node& node, const GameObject& object);
    struct Inherited {
        float alpha = 1.0f;
        bool blocks = true;
        std::optional<Rect> clip;
        std::optional<Rect> hole;
    };
    void Visit(GameObject& object, const LayoutSpace& parentSpace, bool parentChanged, Inherited inherited,
               std::size_t& index, bool isRoot);

    std::vector<Node> nodes_;
    std::vector<DrawItem> items_;
    std::vector<DrawItem> drawn_;
    LayoutStats stats_;
    Vector2 laidOutScreen_{0, 0};
    std::uint64_t laidOutFreed_ = 0;  // Object::FreedCount() at the last layout pass
    bool drawnLastLayout_ = false;    // Render drew the items of the last layout pass
    bool covered_ = false;
};

}  // namespace Engine
