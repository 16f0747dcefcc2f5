#pragma once

namespace Engine {

class Object;
class TimelineDirector;
struct TimelineClip;

// What a clip's behaviour is told about the clip on each call.
struct ClipFrame {
    TimelineDirector& director;
    const TimelineClip& clip;
    double time = 0.0;       // seconds into the clip
    double duration = 0.0;   // the clip's duration
    float weight = 1.0f;     // 0..1 while the clip blends in or out, else 1
    float deltaTime = 0.0f;  // clip time moved since the clip's last frame (0 on its first)
};

// The per-clip code of a timeline. The director makes one behaviour per clip when it builds its
// graph (on Play) and destroys them when the graph stops (Stop, the end of a timeline that does
// not hold or loop, or the director's destruction).
class TimelineClipBehaviour {
public:
    virtual ~TimelineClipBehaviour() = default;

    // The graph was built / is about to be torn down.
    virtual void OnGraphStart(const ClipFrame& /*frame*/) {}
    virtual void OnGraphStop(const ClipFrame& /*frame*/) {}
    // The clip became active (playback entered it, or resumed inside it) / stopped being active.
    virtual void OnBehaviourPlay(const ClipFrame& /*frame*/) {}
    virtual void OnBehaviourPause(const ClipFrame& /*frame*/) {}
    // Every frame the clip is active; `binding` is the object bound to the clip's track, or
    // null when none is bound or it was destroyed.
    virtual void ProcessFrame(const ClipFrame& /*frame*/, Object* /*binding*/) {}
};

}  // namespace Engine
