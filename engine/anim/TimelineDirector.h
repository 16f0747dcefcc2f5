#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineClipBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

enum class DirectorWrapMode {
    None,  // at the end the timeline stops (time back to 0, stopped listeners told)
    Hold,  // at the end it keeps playing its last frame
    Loop,  // at the end it starts again
};

enum class DirectorUpdateMode { GameTime, UnscaledGameTime };

enum class PlayState { Paused, Playing };

// Plays a timeline on the frame loop. Play builds the graph (one behaviour per clip, each told
// OnGraphStart) and shows the current time at once; every later frame the time advances by the
// frame time and each clip is shown: OnBehaviourPlay when playback enters it, ProcessFrame while
// it is active (start <= time < end; at the timeline's end, clips ending there get a last frame
// at their end), OnBehaviourPause when playback leaves it or pauses. Stop tears the graph down
// (OnBehaviourPause for active clips, then OnGraphStop for all), puts the time back to 0 and
// tells the stopped listeners. A behaviour may call back into the director (SetTime to jump,
// Stop, Pause) from any of its calls.
class TimelineDirector final : public Behaviour {
public:
    using Listener = std::function<void(TimelineDirector&)>;

    std::shared_ptr<TimelineAsset> playableAsset;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;

    // Starts, or resumes after Pause. A different playableAsset than the graph's rebuilds it.
    void Play();
    void Play(std::shared_ptr<TimelineAsset> asset);
    void Pause();
    void Stop();

    PlayState state() const { return state_; }
    double time() const { return time_; }
    // Moves the playhead; the new time is shown on the next frame.
    void SetTime(double seconds);
    double duration() const;
    bool IsGraphValid() const { return graphBuilt_; }

    int AddStoppedListener(Listener listener);
    void RemoveStoppedListener(int token);

    // The object a track drives, handed to its clips' ProcessFrame.
    void SetGenericBinding(const TimelineTrack* track, Object* value);
    Object* GetGenericBinding(const TimelineTrack* track) const;
    // Named references that clips resolve when the graph is built.
    void SetReferenceValue(std::string_view id, Object* value);
    Object* GetReferenceValue(std::string_view id) const;
    void ClearReferenceValue(std::string_view id);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Node {
        std::shared_ptr<TimelineTrack> track;
        TimelineClip clip;
        std::unique_ptr<TimelineClipBehaviour> behaviour;
        bool active = false;
        double lastTime = 0.0;
    };
    void BuildGraph();
    // False when there was no graph, or a behaviour tore it down on the way.
    bool TearDownGraph();
    // Shows `at`; `atEnd`: the timeline has reached its end, so clips ending there are active.
    void Evaluate(double at, bool atEnd);
    ClipFrame FrameOf(Node& node, double local);
    void PauseActive();
    // Calls the node's behaviour; behaviours torn down meanwhile are freed once no call is running.
    template <class F>
    void Invoke(Node& node, F&& call);

    std::vector<Node> nodes_;
    std::shared_ptr<TimelineAsset> graphAsset_;
    bool graphBuilt_ = false;
    unsigned generation_ = 0;  // changes whenever the graph is built or torn down
    PlayState state_ = PlayState::Paused;
    double time_ = 0.0;
    std::map<const TimelineTrack*, Ref<Object>> bindings_;
    std::map<std::string, Ref<Object>, std::less<>> references_;
    std::vector<std::pair<int, Listener>> stoppedListeners_;
    int nextToken_ = 1;
    int depth_ = 0;
    std::vector<std::vector<Node>> retired_;
};

}  // namespace Engine
