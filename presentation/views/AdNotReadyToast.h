#pragma once

namespace Engine {
class GameObject;
}

namespace Quintara::UI {

// The toast "the video is not ready" of a screen that offers rewarded ads, pinned above the
// screen's foot; hidden until FeedbackAdNotReady::Show plays it (one per scene).
Engine::GameObject& AdNotReadyToast(Engine::GameObject& parent, float bottom);

}  // namespace Quintara::UI
