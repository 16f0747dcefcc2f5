#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/util/Event.h"

namespace Engine {
class Camera;
}

namespace KVKit {

// Fits the orthographic camera of its own object to the screen's proportions: the visible
// half-height never exceeds targetCameraSize and the visible half-width never exceeds
// maxCameraWidth (world units). Adjusts once when it starts and whenever AdjustCameraSize is
// called (a resize, say), and raises OnCameraAdjusted after every adjustment.
class CameraResizer : public Engine::Behaviour {
public:
    ~CameraResizer() override;

    float targetCameraSize = 2.844883f;
    float maxCameraWidth = 1.905064f;
    float epsilon = 1.2e-7f;

    // What the last adjustment saw: the screen's width / height, and the camera's half-height
    // and half-width before it changed them.
    float aspectRatio = 0.0f;
    float cameraSize = 0.0f;
    float cameraWidth = 0.0f;
    Engine::Ref<Engine::Camera> camera;

    // The resizer that adjusted last (null once it is gone).
    static CameraResizer* instance;
    // Raised after every adjustment, also one that left the size as it was.
    static Event<> OnCameraAdjusted;

    // Sets the camera's size to min(maxCameraWidth / aspect, targetCameraSize).
    void AdjustCameraSize();

protected:
    void Start() override;
};

}  // namespace KVKit
