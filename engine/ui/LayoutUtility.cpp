/*
 * Works out the room an object asks of a layout by trying sources in a fixed order: an enabled
 * layout element's own value, then an enabled layout group, then, for the preferred size alone,
 * text and sprite image. GetSizes answers for both axes from one walk over the components, while
 * the three single getters look components up on each call through the small helpers. Both routes
 * spell out the same order of sources, so a change to one belongs in the other too. TakesPart is a
 * separate question, answered before sizes matter.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// A disabled element counts as absent, so its values neither override the content nor hide it.
const LayoutElement* ElementOf(const GameObject& o) {
    const auto* e = o.GetComponent<LayoutElement>();
    return e != nullptr && e->enabled() ? e : nullptr;
}

const LayoutGroup* GroupOf(const GameObject& o) {
    const auto* g = o.GetComponent<LayoutGroup>();
    return g != nullptr && g->enabled() ? g : nullptr;
}

float ContentPreferred(const GameObject& o, int axis) {
    if (const LayoutGroup* g = GroupOf(o)) return g->PreferredSize(axis);
    if (const auto* t = o.GetComponent<Text>(); t != nullptr && t->enabled()) {
        // The height is asked for at the width now in sizeDelta.x, where SetChildRect stores a
        // placed child's width, so the width has to be set before the height is read.
        const float width = o.rectTransform.sizeDelta.x;
        return axis == 0 ? t->GetPreferredSize().x : t->GetPreferredSize(width).y;
    }
    if (const auto* i = o.GetComponent<Image>(); i != nullptr && i->enabled() && i->sprite) {
        return axis == 0 ? i->sprite->NativeSize().x : i->sprite->NativeSize().y;
    }
    return 0.0f;
}

}  // namespace

LayoutUtility::Sizes LayoutUtility::GetSizes(const GameObject& o) {
    const LayoutElement* element = nullptr;
    const LayoutGroup* group = nullptr;
    const Text* text = nullptr;
    const Image* image = nullptr;
    for (const auto& c : o.components()) {
        // A component about to be destroyed is passed over, so one added to replace it already
        // counts.
        if (c->IsDestroyRequested()) continue;
        Component* p = c.get();
        if (element == nullptr) element = dynamic_cast<const LayoutElement*>(p);
        if (group == nullptr) group = dynamic_cast<const LayoutGroup*>(p);
        if (text == nullptr) text = dynamic_cast<const Text*>(p);
        if (image == nullptr) image = dynamic_cast<const Image*>(p);
    }
    // Enabled is tested after the search, so the first component of each kind decides: a disabled
    // group ahead of an enabled one means no group is used.
    if (element != nullptr && !element->enabled()) element = nullptr;
    if (group != nullptr && !group->enabled()) group = nullptr;
    if (text != nullptr && !text->enabled()) text = nullptr;
    if (image != nullptr && (!image->enabled() || !image->sprite)) image = nullptr;

    Sizes s{};
    for (int axis = 0; axis < 2; ++axis) {
        float content = 0.0f;
        // The first source present wins even when it answers 0; text beside a group adds nothing
        // to the content size.
        if (group != nullptr)
            content = group->PreferredSize(axis);
        else if (text != nullptr)
            content = axis == 0 ? text->GetPreferredSize().x : text->GetPreferredSize(o.rectTransform.sizeDelta.x).y;
        else if (image != nullptr)
            content = axis == 0 ? image->sprite->NativeSize().x : image->sprite->NativeSize().y;
        float minimum = group != nullptr ? group->MinSize(axis) : 0.0f;
        float flexible = group != nullptr ? group->FlexibleSize(axis) : 0.0f;
        float preferred = content;
        if (element != nullptr) {
            const float m = axis == 0 ? element->minWidth : element->minHeight;
            const float p = axis == 0 ? element->preferredWidth : element->preferredHeight;
            const float f = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
            // 0 is a set value and -1 is not: a minWidth of 0 cancels a group's minimum of 30,
            // while -1 keeps the 30.
            if (m >= 0) minimum = m;
            if (p >= 0) preferred = p;
            if (f >= 0) flexible = f;
        }
        s.min[axis] = minimum;
        // Raised to the minimum, so a minimum of 100 with a preferred size of 60 gives 100. The
        // flexible size is passed on unbounded.
        s.preferred[axis] = std::max(minimum, preferred);
        s.flexible[axis] = flexible;
    }
    return s;
}

bool LayoutUtility::TakesPart(const GameObject& child) {
    if (!child.activeSelf() || child.IsDestroyRequested()) return false;
    // Asked for every child of every group each frame: an exact type test is much cheaper than
    // a cast through the class tree.
    for (const auto& c : child.components()) {
        // The exact match is what makes the static_cast below valid; a class derived from
        // LayoutElement does not match.
        if (typeid(*c) != typeid(LayoutElement) || c->IsDestroyRequested()) continue;
        const auto* e = static_cast<const LayoutElement*>(c.get());
        // One enabled element with ignoreLayout is enough to leave the child out, wherever it
        // stands among the components.
        if (e->enabled() && e->ignoreLayout) return false;
    }
    return true;
}

float LayoutUtility::GetMinSize(const GameObject& o, int axis) {
    if (const LayoutElement* e = ElementOf(o)) {
        const float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = GroupOf(o)) return g->MinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const GameObject& o, int axis) {
    const float minimum = GetMinSize(o, axis);
    if (const LayoutElement* e = ElementOf(o)) {
        const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // The content is not measured at all once the element sets a preferred size, which still
        // cannot go below the minimum.
        if (v >= 0) return std::max(minimum, v);
    }
    return std::max(minimum, ContentPreferred(o, axis));
}

float LayoutUtility::GetFlexibleSize(const GameObject& o, int axis) {
    if (const LayoutElement* e = ElementOf(o)) {
        const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = GroupOf(o)) return g->FlexibleSize(axis);
    return 0.0f;
}

}  // namespace Engine
