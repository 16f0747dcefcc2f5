/*
 * Limits the camera's view by height and width, then notifies listeners. Start finds the camera
 * first, because AdjustCameraSize stops without one.
 */
#include "framework/ui/CameraResizer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "framework/log/LogManagement.h"

namespace KVKit {

CameraResizer* CameraResizer::instance = nullptr;
Event<> CameraResizer::OnCameraAdjusted;

CameraResizer::~CameraResizer() {
    // Another resizer may have adjusted since, and its entry must stay.
    if (instance == this) instance = nullptr;
}

void CameraResizer::Start() {
    camera = GetComponent<Engine::Camera>();
    AdjustCameraSize();
    instance = this;
}

void CameraResizer::AdjustCameraSize() {
    instance = this;
    const int height = Engine::Screen::height();
    aspectRatio = height > 0 ? static_cast<float>(Engine::Screen::width()) / static_cast<float>(height) : 0.0f;
    if (!camera) {
        LogManagement::LogWarning("CameraResizer", "No camera on " + gameObject()->name + " to adjust");
        return;
    }
    // Guards the division below; no event is raised in this case.
    if (aspectRatio <= 0.0f) return;
    cameraSize = camera->orthographicSize;
    cameraWidth = cameraSize * aspectRatio;
    // At aspect 0.5 the width limit allows 3.81, so the target 2.844883 wins; at 0.75 it allows
    // only about 2.54.
    const float size = std::min(maxCameraWidth / aspectRatio, targetCameraSize);
    if (size != camera->orthographicSize) camera->orthographicSize = size;
    OnCameraAdjusted.Invoke();
}

}  // namespace KVKit
