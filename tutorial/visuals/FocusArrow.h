#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Quintara::Tutorial {

// An arrow that points at a control or an area of the tutorial's screen. The arrow's rectangle
// (arrowTransform) takes the target's extent; the art sits outside its top edge pointing in,
// and the rectangle is turned so that the art lands on the side the anchor names.
//
// The engine's rectangles do not rotate: the turn is kept here (Rotation(), degrees about the
// axis facing the viewer) and applied to the art, which is placed and drawn as that turn shows it.
// Art that would fall off the canvas slides back towards the target until it shows whole.
// While shown it bobs every frame (and asks for the frames); under a full-screen screen it rests.
//
// Building one (a template's arrow, or a test's):
//     FocusArrow& arrow = FocusArrow::Create(parentObject);
//     arrow.ShowArrow(*targetObject, FocusArrow::Anchor::Left);
// Create makes the arrow's object under `parent` with the arrowTransform child and its art; the
// object starts inactive. Destroying the arrow's object also destroys arrowTransform's object.
class FocusArrow : public Engine::Behaviour {
public:
    enum class Anchor { Top = 0, Down = 1, Right = 2, Left = 3, None = 4 };

    static FocusArrow& Create(Engine::GameObject& parent);

    // Scene-supplied: the arrow's rectangle (carrying the art).
    Engine::Ref<Engine::GameObject> arrowTransform;
    // Scene-supplied: the art inside arrowTransform.
    Engine::Ref<Engine::Image> arrowImage;
    // How far the art stands off the rectangle's edge, and how far it bobs towards the target.
    float gap = 8.0f;
    float bobDistance = 16.0f;
    float bobPeriod = 0.9f;

    // Points at a UI rectangle.
    void ShowArrow(Engine::GameObject& target, Anchor direction);
    // Points at an area given in canvas units (the engine's world space).
    void ShowArrow(Engine::Rect area, Anchor direction);
    void DismissArrow();

    // The turn of arrowTransform in degrees (0 Top, 180 Down, -90 Right, 90 Left).
    float Rotation() const { return rotation_; }
    // The size and turn SetOrientation gives for a target extent; the anchor None leaves them as
    // they were (returned as given).
    struct Orientation {
        Engine::Vector2 size;
        float rotation = 0.0f;
    };
    static Orientation OrientationFor(float width, float height, Anchor direction, Orientation current);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetOrientation(float width, float height, Anchor direction);
    // Puts the art where the turned rectangle shows it, bobbed by `offset` towards the target.
    void PlaceArt(float offset);
    void KeepOnCanvas(bool sideways);

    float rotation_ = 0.0f;
    float bobTime_ = 0.0f;
};

}  // namespace Quintara::Tutorial
