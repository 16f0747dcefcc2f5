/*
 * Poses an object over time: Play poses the start at once, then each update adds scaled time until
 * the end has been posed.
 */
#include "screens/map/MapClip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Quintara::Map {

namespace {
void RequestFrame() {
    if (auto* runtime = Engine::Runtime::Current()) runtime->RequestFrame();
}
}  // namespace

void MapClip::Play() {
    time_ = 0.0f;
    playing_ = true;
    Sample(0.0f);
    RequestFrame();
}

void MapClip::Sample(float normalizedTime) {
    if (Pose && gameObject()) Pose(*gameObject(), std::clamp(normalizedTime, 0.0f, 1.0f));
}

void MapClip::Update() {
    if (!playing_) return;
    time_ += Engine::Time::deltaTime;
    // A duration of zero or below gives 1, so the first update poses the end.
    const float t = duration > 0.0f ? time_ / duration : 1.0f;
    Sample(t);
    if (t >= 1.0f)
        playing_ = false;
    else if (Engine::Time::timeScale > 0.0f)
        RequestFrame();
}

}  // namespace Quintara::Map
