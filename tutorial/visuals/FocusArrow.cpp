/*
 * Draws an arrow beside a target rectangle, pointing at it and bobbing towards and away from it.
 * Create builds an unseen rectangle with the arrow art as its child and leaves the whole switched
 * off until a ShowArrow call. ShowArrow fits the rectangle to an object or an area, and
 * SetOrientation stores size and turn there. PlaceArt then derives the art's sprite, size and
 * position from that stored state, first at rest and later from Update with the bob's offset.
 * KeepOnCanvas corrects the result last.
 */
#include "tutorial/visuals/FocusArrow.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/views/ScreenKit.h"
#include "tutorial/visuals/UiPlacement.h"

namespace Quintara::Tutorial {

namespace {

using Art::UiSpriteNames;

// The art's size in canvas units, pointing down (it is turned with the rectangle).
constexpr Engine::Vector2 kArtSize{96.0f, 120.0f};

// The art drawn for a turn of the rectangle: the arrow points at the rectangle from outside it.
std::string_view ArtFor(int quarterTurns) {
    switch (quarterTurns) {
        case 1:  // 90: on the left, pointing right
            return UiSpriteNames::TutorialArrowRight;
        case 2:  // 180: below, pointing up
            return UiSpriteNames::TutorialArrowUp;
        case 3:  // -90: on the right, pointing left
            return UiSpriteNames::TutorialArrowLeft;
        default:  // 0: above, pointing down
            return UiSpriteNames::TutorialArrowDown;
    }
}

int QuarterTurns(float degrees) {
    // The remainder keeps the sign, so -90 gives -1 and becomes 3, while 180 gives 2; the result
    // is always 0 to 3.
    const int q = static_cast<int>(std::lround(degrees / 90.0f)) % 4;
    return q < 0 ? q + 4 : q;
}

}  // namespace

FocusArrow& FocusArrow::Create(Engine::GameObject& parent) {
    auto* object = &UI::Stretched(parent, "FocusArrow");
    auto* arrow = object->AddComponent<FocusArrow>();

    auto* rect = Engine::GameObject::Create("ArrowTransform", object);
    rect->rectTransform.sizeDelta = {100, 100};
    auto* art = Engine::GameObject::Create("ArrowArt", rect);
    art->rectTransform.sizeDelta = kArtSize;
    auto* image = art->AddComponent<Engine::Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    image->sprite = Art::UiSprites::Get(UiSpriteNames::TutorialArrowDown);

    // Both references must be set before PlaceArt, which returns at once without them.
    arrow->arrowTransform = Engine::Ref<Engine::GameObject>(rect);
    arrow->arrowImage = Engine::Ref<Engine::Image>(image);
    arrow->PlaceArt(0.0f);
    object->SetActive(false);
    return *arrow;
}

// Sideways directions swap width and height, because PlaceArt measures the way out from the target
// along the rectangle's y size. A 200 by 80 target with Anchor::Right gives {80, 200}, so the art
// starts 100 from the centre, half the target's width. Any other anchor keeps the current size and
// turn.
FocusArrow::Orientation FocusArrow::OrientationFor(float width, float height, Anchor direction, Orientation current) {
    switch (direction) {
        case Anchor::Top:
            return {{width, height}, 0.0f};
        case Anchor::Down:
            return {{width, height}, 180.0f};
        case Anchor::Right:
            return {{height, width}, -90.0f};
        case Anchor::Left:
            return {{height, width}, 90.0f};
        default:
            return current;
    }
}

void FocusArrow::SetOrientation(float width, float height, Anchor direction) {
    if (!arrowTransform) return;
    const Orientation turned =
        OrientationFor(width, height, direction, {arrowTransform->rectTransform.sizeDelta, rotation_});
    arrowTransform->rectTransform.sizeDelta = turned.size;
    rotation_ = turned.rotation;
    // Each new placement starts the bob from rest, matching the zero offset passed below.
    bobTime_ = 0.0f;
    PlaceArt(0.0f);
}

void FocusArrow::ShowArrow(Engine::GameObject& target, Anchor direction) {
    gameObject()->SetActive(true);
    if (!arrowTransform) return;
    UiPlacement::SetParent(*arrowTransform, target, false);
    arrowTransform->rectTransform.anchoredPosition = {0, 0};
    Engine::Vector2 size = target.rectTransform.sizeDelta;
    // The laid-out size wins; sizeDelta serves only when there is no layout space.
    if (auto space = Engine::RectLayout::SpaceOf(target)) size = space->rect.size();
    SetOrientation(size.x, size.y, direction);
    UiPlacement::SetParent(*arrowTransform, *gameObject(), true);
}

void FocusArrow::ShowArrow(Engine::Rect area, Anchor direction) {
    gameObject()->SetActive(true);
    if (!arrowTransform) return;
    UiPlacement::SetWorldPosition(*arrowTransform, {area.x, area.y});
    SetOrientation(area.width, area.height, direction);
    UiPlacement::SetParent(*arrowTransform, *gameObject(), true);
    // The area's x and y mark its top left corner with y growing upwards, so a 200 by 80 area
    // moves the rectangle by {100, -40} to its centre.
    arrowTransform->rectTransform.anchoredPosition += Engine::Vector2{area.width * 0.5f, -area.height * 0.5f};
}

// Size and turn stay stored; the next ShowArrow switches the object back on.
void FocusArrow::DismissArrow() { gameObject()->SetActive(false); }

void FocusArrow::Update() {
    // A period of zero or less turns the bob off and keeps it out of the fmod and the division
    // below.
    if (bobPeriod <= 0.0f) return;
    // Under a full-screen screen nothing of it shows: the bob rests and goes on from there.
    if (const auto* canvas = Engine::Canvas::Of(*gameObject()); canvas != nullptr && canvas->IsCovered()) return;
    if (Engine::Time::timeScale > 0.0f)
        if (auto* runtime = Engine::Runtime::Current()) runtime->RequestFrame();
    bobTime_ = std::fmod(bobTime_ + Engine::Time::deltaTime, bobPeriod);
    const float phase = bobTime_ / bobPeriod * 2.0f * std::numbers::pi_v<float>;
    // The offset runs from 0 at the start of a period to bobDistance halfway through and back,
    // easing at both ends.
    PlaceArt(bobDistance * 0.5f * (1.0f - std::cos(phase)));
}

void FocusArrow::PlaceArt(float offset) {
    if (!arrowTransform || !arrowImage) return;
    auto& art = arrowImage->gameObject()->rectTransform;
    const auto& rect = arrowTransform->rectTransform;
    // The art keeps its size whatever the scale the rectangle took from its target.
    const Engine::Vector2 scale = rect.localScale;
    // A zero scale has no inverse, so 1 stands in for it.
    art.localScale = {scale.x != 0.0f ? 1.0f / scale.x : 1.0f, scale.y != 0.0f ? 1.0f / scale.y : 1.0f};
    const int turns = QuarterTurns(rotation_);
    const bool sideways = turns % 2 == 1;
    // The sideways size is 120 by 96, which keeps the long side along the way the arrow points.
    art.sizeDelta = sideways ? Engine::Vector2{kArtSize.y, kArtSize.x} : kArtSize;
    arrowImage->sprite = Art::UiSprites::Get(ArtFor(turns));
    // Outside the rectangle's top edge before the turn, then turned with the rectangle.
    const float standOff = gap + kArtSize.y * 0.5f + offset;
    const float up = rect.sizeDelta.y * 0.5f;
    switch (turns) {
        case 1:
            art.anchoredPosition = {-(up + standOff * art.localScale.x), 0.0f};
            break;
        case 2:
            art.anchoredPosition = {0.0f, -(up + standOff * art.localScale.y)};
            break;
        case 3:
            art.anchoredPosition = {up + standOff * art.localScale.x, 0.0f};
            break;
        default:
            art.anchoredPosition = {0.0f, up + standOff * art.localScale.y};
            break;
    }
    // The position was just set afresh, so the correction never adds up from frame to frame.
    KeepOnCanvas(sideways);
}

void FocusArrow::KeepOnCanvas(bool sideways) {
    // Beside a target at the screen's edge the art would be drawn off it: it slides back towards
    // the target along the way it points, as far as needed to show whole.
    auto* artObject = arrowImage->gameObject();
    const Engine::Canvas* canvas = nullptr;
    // The walk goes on to the root without stopping, so the outermost canvas is the one kept.
    for (const Engine::GameObject* o = artObject; o != nullptr; o = o->parent())
        if (auto* c = o->GetComponent<Engine::Canvas>()) canvas = c;
    const auto rect = Engine::RectLayout::CanvasRectOf(*artObject);
    const auto parent = Engine::RectLayout::SpaceOf(*arrowTransform);
    if (!canvas || !rect || !parent) return;
    const Engine::Vector2 size = canvas->CanvasSize();
    auto shift = [](float low, float high, float limit) {
        // When the art overflows both ends, the low edge wins.
        if (low < 0.0f) return -low;
        if (high > limit) return limit - high;
        return 0.0f;
    };
    auto& position = artObject->rectTransform.anchoredPosition;
    if (sideways) {
        const float dx = shift(rect->xMin(), rect->xMax(), size.x);
        // The shift is in canvas units but the position is in the parent's: an overflow of 30
        // under a scale of 2 moves the art by -15.
        if (dx != 0.0f && parent->scale.x != 0.0f) position.x += dx / parent->scale.x;
    } else {
        const float dy = shift(rect->yMin(), rect->yMax(), size.y);
        if (dy != 0.0f && parent->scale.y != 0.0f) position.y += dy / parent->scale.y;
    }
}

void FocusArrow::OnDestroy() {
    // Destroyed through its own reference, so it goes whichever object is its parent at that
    // moment.
    if (arrowTransform) Engine::Destroy(arrowTransform.Get());
}

}  // namespace Quintara::Tutorial
