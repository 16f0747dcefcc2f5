#include "engine/anim/TweenRunner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
Ref<TweenRunner>& CurrentRunner() {
    static Ref<TweenRunner> current;  // empty again once its frame loop destroys it
    return current;
}
}  // namespace

TweenRunner* TweenRunner::Find() {
    if (Runtime::Current() == nullptr) return nullptr;
    TweenRunner* runner = CurrentRunner().Get();
    // A runner already marked for destruction counts as missing, so Current makes a new one
    // instead of adding tweens to a dying list.
    return runner && !runner->IsDestroyRequested() ? runner : nullptr;
}

TweenRunner* TweenRunner::Current() {
    if (TweenRunner* runner = Find()) return runner;
    if (Runtime::Current() == nullptr) return nullptr;
    GameObject* host = GameObject::Create("[Tweens]");
    DontDestroyOnLoad(host);
    CurrentRunner() = host->AddComponent<TweenRunner>();
    return CurrentRunner().Get();
}

namespace {
// Asks the frame loop for the frame in which the tween next changes what it shows.
void AskForFrame(Runtime& runtime, const Tween& tween) {
    const float in = tween.NextChangeIn();
    if (in < 0.0f) return;
    const float scale = tween.IsUnscaledTime() ? 1.0f : Time::timeScale;
    if (scale <= 0.0f) return;  // its clock stands still
    if (in <= 0.0f)
        runtime.RequestFrame();
    else
        runtime.RequestFrameAt(Time::realtimeSinceStartup + in / scale);
}
}  // namespace

void TweenRunner::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    // Made after this frame's Update perhaps: it first moves in the next frame.
    if (Runtime* runtime = Runtime::Current()) AskForFrame(*runtime, *tween);
    tweens_.push_back(std::move(tween));
}

std::vector<std::shared_ptr<Tween>> TweenRunner::ActiveTweens() const {
    std::vector<std::shared_ptr<Tween>> out;
    for (const auto& tween : tweens_)
        if (tween->IsActive() && !tween->IsNested()) out.push_back(tween);
    return out;
}

void TweenRunner::Update() {
    const int frame = Time::frameCount;
    // Callbacks may make new tweens (appended, not moved this frame) or kill any tween.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const std::shared_ptr<Tween> tween = tweens_[i];
        if (!tween->IsActive() || tween->IsNested() || tween->CreatedFrame() >= frame) continue;
        tween->Advance(tween->IsUnscaledTime() ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
    if (Runtime* runtime = Runtime::Current())
        for (const auto& tween : tweens_) AskForFrame(*runtime, *tween);
}

}  // namespace Engine
