#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/async/Task.h"

namespace Engine {
class Animator;
class GameObject;
class Texture;
}  // namespace Engine

namespace Quintara::Tutorial {

class PixelArtPicture;

// The animated pixel picture of the first level's introduction: Draw shows it drawing itself
// pixel by pixel; Close plays its dismiss animation to the end and hides it.
//
// Building one (once per tutorial template):
//     PixelArtRenderer& art = PixelArtRenderer::Create(parentObject, pictureTexture);
//     art.Draw();  ...  co_await art.Close();
// Create makes the renderer's object under `parent`, centred on it, with the picture on a white
// card (one square per non-clear pixel of `picture`, which may be null for an empty picture) and
// its animator; the object starts inactive.
class PixelArtRenderer : public Engine::Behaviour {
public:
    // The animator's states: the drawing, the finished picture (looping) and the dismiss.
    static constexpr const char* DrawState = "PixelArtDraw";
    static constexpr const char* IdleState = "PixelArtIdle";
    static constexpr const char* DismissState = "PixelArtDismiss";

    static PixelArtRenderer& Create(Engine::GameObject& parent, std::shared_ptr<const Engine::Texture> picture);

    // Scene-supplied.
    Engine::Ref<Engine::Animator> pixelArtAnimator;
    Engine::Ref<PixelArtPicture> picture;

    // The animator trigger id of "Dismiss".
    const int Dismiss;

    PixelArtRenderer();

    void Draw();
    // Completes once the dismiss animation has played to its end and the object is inactive.
    // Takes no cancellation: a skip waits for it.
    KVKit::Task<void> Close();
};

}  // namespace Quintara::Tutorial
