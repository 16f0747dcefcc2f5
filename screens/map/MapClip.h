#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

namespace Quintara::Map {

// A small animation clip on its object: `Pose` is called with the normalized time (0 to 1) while
// it plays, over `duration` seconds of scaled time. Play starts it from 0; IsPlaying holds until
// it has posed its end, asking for every frame until then. Sample poses one time without playing.
class MapClip : public Engine::Behaviour {
public:
    float duration = 1.0f;
    std::function<void(Engine::GameObject&, float)> Pose;

    void Play();
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    void Sample(float normalizedTime);

protected:
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
};

}  // namespace Quintara::Map
