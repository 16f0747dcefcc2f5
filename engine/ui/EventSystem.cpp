/*
 * Turns pointer samples into calls on the handler components of UI objects. For each sample a
 * raycast finds the topmost graphic, Hover settles which objects the pointer entered or left, and
 * then Press, Move or Release carries the gesture on. The state between samples is kept per
 * pointer id, so several fingers can each run a gesture of their own. Handlers are searched from
 * the hit object upwards, and what they throw is logged rather than passed on.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

namespace {

// A component that is not a Behaviour has no enabled state, so its object's activity decides.
bool Usable(const Component& c) {
    if (c.IsDestroyRequested()) return false;
    if (const auto* b = dynamic_cast<const Behaviour*>(&c)) return b->IsActiveAndEnabled();
    return c.gameObject() != nullptr && c.gameObject()->activeInHierarchy();
}

template <class H>
bool Handles(const GameObject& object) {
    // A disabled handler does not count, so the search in FindHandler goes on to the parents.
    for (const auto& c : object.components())
        if (dynamic_cast<H*>(c.get()) != nullptr && Usable(*c)) return true;
    return false;
}

// The first of the object and its parents with a handler for H.
template <class H>
GameObject* FindHandler(GameObject* object) {
    // This is how a press on a button's label reaches the button: the label has no handler, its
    // parent does.
    for (GameObject* o = object; o != nullptr; o = o->parent())
        if (!o->IsDestroyRequested() && Handles<H>(*o)) return o;
    return nullptr;
}

// Calls every usable H on the object. A throwing handler is logged; the others still run.
template <class H, class F>
void Execute(GameObject* object, F call) {
    // Null is expected here, since callers pass targets remembered from earlier samples that may
    // be gone by now.
    if (object == nullptr || object->IsDestroyRequested()) return;
    // Collected before the first call, because a handler may change the object's component list
    // while it runs.
    std::vector<H*> handlers;
    for (const auto& c : object->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h != nullptr && Usable(*c)) handlers.push_back(h);
    for (H* h : handlers) {
        try {
            call(*h);
        } catch (const std::exception& e) {
            Debug::LogException(std::string("UI event handler on '") + object->name + "': " + e.what());
        } catch (...) {
            Debug::LogException("UI event handler on '" + object->name + "' threw");
        }
    }
}

}  // namespace

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    return Raycast(screenPosition, Layout::Now);
}

// Canvases and items both come in drawing order, so both are walked backwards and the first hit is
// the topmost. Now lays out every canvas again, Shown just those whose items are not what the
// screen shows, and Last takes the items as they stand.
std::vector<EventSystem::RaycastResult> EventSystem::Raycast(Vector2 screenPosition, Layout layout) {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::ActiveCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const Vector2 p = (*c)->ScreenToCanvas(screenPosition);
        const bool again = layout == Layout::Now || (layout == Layout::Shown && !(*c)->ItemsAreShown());
        const auto& items = again ? (*c)->CollectGraphics() : (*c)->Items();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // A graphic that takes no pointers is passed over, so what lies beneath it can be hit.
            if (it->raycast && it->Shows(p)) {
                hits.push_back({it->graphic->gameObject(), it->graphic, *c});
            }
        }
    }
    return hits;
}

bool EventSystem::IsPressed(std::int64_t pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed;
}

void EventSystem::Process(const std::vector<PointerSample>& samples) {
    // The frame's leading moves come before its updates: they point at the screen as drawn. From
    // the first other sample on, a sample right after a move is hit against that move's layout
    // and any other against the layout as it is then.
    bool leading = true;
    // For Move, Move, Down, Move, Up the layouts are Shown, Last, Now, Now, Last.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool move = samples[i].action == PointerAction::Move;
        const bool afterMove = i > 0 && samples[i - 1].action == PointerAction::Move;
        Layout layout = Layout::Now;
        if (leading && move)
            layout = i == 0 ? Layout::Shown : Layout::Last;
        else if (!leading && afterMove)
            layout = Layout::Last;
        // Updated after the choice, so the first sample that is not a move still counts as leading
        // and gets a fresh layout, even right after a move.
        leading = leading && move;
        Process(samples[i], layout);
    }
}

void EventSystem::Process(const PointerSample& sample) { Process(sample, Layout::Now); }

void EventSystem::Process(const PointerSample& sample, Layout layout) {
    // Has to be asked before the lookup below, which creates the entry. A new pointer has no
    // earlier position, so its delta is zero; a known one going from x 100 to 130 gets 30.
    const bool known = pointers_.count(sample.pointerId) != 0;
    PointerState& state = pointers_[sample.pointerId];
    PointerEventData& data = state.data;
    data.pointerId = sample.pointerId;
    data.delta = known ? sample.screenPosition - data.position : Vector2::zero();
    data.position = sample.screenPosition;

    const auto hits = Raycast(sample.screenPosition, layout);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    data.pointerCurrentRaycast = hit;

    // Comes before the action, so an object is told that the pointer entered before it is told of
    // the press.
    Hover(state, hit);
    switch (sample.action) {
        case PointerAction::Down:
            if (state.pressed) Release(state, hit);  // a release that never came
            Press(state, hit);
            break;
        case PointerAction::Move:
            if (state.pressed) Move(state);
            break;
        case PointerAction::Up:
            if (state.pressed) Release(state, hit);
            break;
    }
    // A finger that lifts leaves what it was over; the mouse stays where it is.
    if (sample.action == PointerAction::Up && sample.pointerId != InputSystem::kMousePointerId) {
        // Needs the state, so it comes before the erase. Afterwards the id is unknown again, and
        // its next touch starts with a zero delta.
        Hover(state, nullptr);
        pointers_.erase(sample.pointerId);
    }
}

// Compares the chain from the hit object to its topmost parent with the previous chain. Going from
// one child to its sibling sends exit to the first and enter to the second, while their shared
// parents hear nothing. Objects destroyed since then drop out of the old chain.
void EventSystem::Hover(PointerState& state, GameObject* hit) {
    std::vector<GameObject*> now;
    for (GameObject* o = hit; o != nullptr; o = o->parent()) now.push_back(o);
    std::vector<GameObject*> before;
    for (const auto& r : state.hovered)
        if (GameObject* o = r.Get()) before.push_back(o);
    state.data.pointerEnter = hit;
    if (now == before) return;

    auto contains = [](const std::vector<GameObject*>& v, GameObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // The new chain is stored before any handler runs; exits are then sent ahead of enters, each
    // from the innermost object outwards.
    state.hovered.clear();
    for (GameObject* o : now) state.hovered.emplace_back(o);
    for (GameObject* o : before)
        if (!contains(now, o)) Execute<IPointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(state.data); });
    for (GameObject* o : now)
        if (!contains(before, o)) Execute<IPointerEnterHandler>(o, [&](auto& h) { h.OnPointerEnter(state.data); });
}

// Each kind of handler is searched for separately, so one press can have several targets: a button
// inside a draggable list takes the click while the list takes the drag. The targets are fixed
// here for the whole gesture.
void EventSystem::Press(PointerState& state, GameObject* hit) {
    PointerEventData& data = state.data;
    state.pressed = true;
    data.pressPosition = data.position;
    data.dragging = false;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    state.upTarget = FindHandler<IPointerUpHandler>(hit);
    state.clickTarget = click;
    // Falls back to the click target, so that Move can tell whether the drag belongs to the
    // pressed object or to another.
    data.pointerPress = down != nullptr ? down : click;
    data.pointerDrag = FindHandler<IDragHandler>(hit);
    // Called last, so the handler sees the event data complete.
    Execute<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(PointerState& state) {
    PointerEventData& data = state.data;
    GameObject* drag = data.pointerDrag.Get();
    // Without a drag target the press stays as it is, and can still click however far the pointer
    // strays before it returns.
    if (drag == nullptr) return;
    if (!data.dragging) {
        // Measured from where the press began, not from the last sample, so slow movement adds up.
        // With a threshold of 10, a distance of 9.9 waits and exactly 10 starts the drag.
        if (Vector2::Distance(data.position, data.pressPosition) < dragThreshold) return;
        data.dragging = true;
        if (data.pointerPress.Get() != drag) {
            // Another object takes the gesture: the pressed one is released and will not click.
            Execute<IPointerUpHandler>(state.upTarget.Get(), [&](auto& h) { h.OnPointerUp(data); });
            // Cleared so that Release sends neither a second up nor a click. When the pressed
            // object is itself the drag target, this is skipped and it can still be clicked.
            state.upTarget.Reset();
            state.clickTarget.Reset();
            data.pointerPress.Reset();
        }
        Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data); });
    }
    // The sample that begins the drag also delivers its first OnDrag.
    Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(data); });
}

// The order is up, click, end of drag. The state is cleared afterwards, so up and click handlers
// can still read `dragging` and the targets.
void EventSystem::Release(PointerState& state, GameObject* hit) {
    PointerEventData& data = state.data;
    Execute<IPointerUpHandler>(state.upTarget.Get(), [&](auto& h) { h.OnPointerUp(data); });
    GameObject* click = state.clickTarget.Get();
    // What has to match is the click handler found from the release point, not the graphic:
    // pressing a button's label and releasing on its picture clicks. The target is read after the
    // up handlers, which may have destroyed it.
    if (click != nullptr && FindHandler<IPointerClickHandler>(hit) == click) {
        Execute<IPointerClickHandler>(click, [&](auto& h) { h.OnPointerClick(data); });
    }
    // Goes to the dragged object wherever the pointer was released.
    if (data.dragging) Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](auto& h) { h.OnEndDrag(data); });
    state.pressed = false;
    state.upTarget.Reset();
    state.clickTarget.Reset();
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    data.dragging = false;
}

}  // namespace Engine
