/*
 * Plays a timeline by turning each clip of its unmuted tracks into a node and calling the node's
 * behaviour as the playhead enters, crosses and leaves the clip. Play builds the graph and shows
 * the current time; Update moves time_ on and Evaluate makes the calls; Stop tears the graph down
 * and tells the listeners. Behaviours may call back into the director at any of these points. For
 * that reason loops compare generation_, which changes with every build and teardown, and nodes
 * removed during a call are kept in retired_ until the outermost call returns.
 */
#include "engine/anim/TimelineDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// The end is exclusive, so of two touching clips only the later one is active at the seam: a clip
// from 1 to 3 is outside at 3. With `atEnd` the end counts too, which lets a clip reaching the
// timeline's end show its last frame.
bool Inside(const TimelineClip& clip, double at, bool atEnd) {
    return at >= clip.start && (at < clip.end() || (atEnd && at <= clip.end()));
}

void RequestFrame() {
    if (Runtime* runtime = Runtime::Current()) runtime->RequestFrame();
}
}  // namespace

double TimelineDirector::duration() const {
    // The graph's own asset comes first, since playableAsset may be changed while the old graph is
    // still playing.
    if (graphAsset_) return graphAsset_->Duration();
    return playableAsset ? playableAsset->Duration() : 0.0;
}

// Only moves the playhead; behaviours see the new time at the next Update, after that frame's
// delta is added, or at the next Play when paused. A time past the end is left for Update's wrap
// mode.
void TimelineDirector::SetTime(double seconds) {
    time_ = std::max(0.0, seconds);
    if (state_ == PlayState::Playing) RequestFrame();
}

void TimelineDirector::Play(std::shared_ptr<TimelineAsset> asset) {
    if (asset != playableAsset) {
        // Stop also rewinds to 0 and tells the listeners. With no graph built the time is kept, so
        // a SetTime made before Play sets the starting point.
        if (graphBuilt_) Stop();
        playableAsset = std::move(asset);
    }
    Play();
}

void TimelineDirector::Play() {
    if (!playableAsset) {
        Debug::LogWarning("[TimelineDirector] Play: no timeline to play.");
        return;
    }
    if (state_ == PlayState::Playing && graphAsset_ == playableAsset) return;
    // playableAsset can also be assigned directly, which leaves a graph built from another asset.
    if (graphBuilt_ && graphAsset_ != playableAsset) Stop();
    if (!graphBuilt_) {
        BuildGraph();
        if (!graphBuilt_) return;  // a behaviour stopped it while it started
    }
    state_ = PlayState::Playing;
    // Shows the current time before Play returns. After a pause the graph is still there, and the
    // clips under the playhead get OnBehaviourPlay again.
    Evaluate(time_, false);
    // The next frame moves the playhead on (and shows the end of an empty timeline).
    if (state_ == PlayState::Playing) RequestFrame();
}

template <class F>
void TimelineDirector::Invoke(Node& node, F&& call) {
    if (!node.behaviour) return;
    ++depth_;
    call(*node.behaviour);
    if (--depth_ == 0 && !retired_.empty()) {
        // Moved to a local first, so a call made from a behaviour's destructor finds retired_
        // empty.
        auto retired = std::move(retired_);
        retired_.clear();
        for (auto& nodes : retired)
            while (!nodes.empty()) nodes.pop_back();
    }
}

void TimelineDirector::BuildGraph() {
    graphAsset_ = playableAsset;
    graphBuilt_ = true;
    const unsigned generation = ++generation_;
    for (const auto& track : graphAsset_->GetOutputTracks()) {
        // Muting is read only here; a change made during playback counts from the next build.
        if (!track || track->muted) continue;
        for (const auto& clip : track->clips) {
            Node node;
            node.track = track;
            node.clip = clip;
            // A clip without an asset keeps a node without a behaviour, which Invoke passes over.
            if (clip.asset) node.behaviour = clip.asset->CreateBehaviour(*this);
            nodes_.push_back(std::move(node));
        }
    }
    // Starts only after every behaviour has been created. If one of them stops the director,
    // nodes_ no longer belongs to this build and the loop ends.
    for (std::size_t i = 0; i < nodes_.size() && generation == generation_; ++i) {
        Node& node = nodes_[i];
        Invoke(node, [&](TimelineClipBehaviour& b) { b.OnGraphStart(FrameOf(node, 0.0)); });
    }
}

// The weight is the lower of the two blends. For a 4 second clip with ease-in 1 and ease-out 2, it
// is 0.5 at 0.5 seconds, and at 3 seconds (4 - 3) / 2 = 0.5 again. deltaTime is left at 0 for
// Evaluate to fill in.
ClipFrame TimelineDirector::FrameOf(Node& node, double local) {
    const TimelineClip& clip = node.clip;
    float weight = 1.0f;
    if (clip.easeInDuration > 0.0) weight = std::min(weight, static_cast<float>(local / clip.easeInDuration));
    if (clip.easeOutDuration > 0.0)
        weight = std::min(weight, static_cast<float>((clip.duration - local) / clip.easeOutDuration));
    weight = std::clamp(weight, 0.0f, 1.0f);
    return ClipFrame{*this, node.clip, local, clip.duration, weight, 0.0f};
}

void TimelineDirector::Evaluate(double at, bool atEnd) {
    const unsigned generation = generation_;
    // Both tests are needed: a pause keeps the generation, while a stop followed by a new Play
    // leaves the state at Playing.
    const auto interrupted = [&] { return generation != generation_ || state_ != PlayState::Playing; };
    // Clips that playback left go first, so that a clip following another on a track starts
    // after the first has paused.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& node = nodes_[i];
        if (!node.active || Inside(node.clip, at, atEnd)) continue;
        // Cleared before the call, so a Pause or Stop made inside it does not pause this clip
        // twice.
        node.active = false;
        Invoke(node, [&](TimelineClipBehaviour& b) { b.OnBehaviourPause(FrameOf(node, node.lastTime)); });
        if (interrupted()) return;
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& node = nodes_[i];
        if (!Inside(node.clip, at, atEnd)) continue;
        const double local = std::clamp(at - node.clip.start, 0.0, node.clip.duration);
        ClipFrame frame = FrameOf(node, local);
        if (!node.active) {
            node.active = true;
            // Makes deltaTime 0 on the clip's first frame, wherever playback entered it.
            node.lastTime = local;
            Invoke(node, [&](TimelineClipBehaviour& b) { b.OnBehaviourPlay(frame); });
            if (interrupted()) return;
        }
        // Negative when the playhead went back inside a clip that stayed active.
        frame.deltaTime = static_cast<float>(local - node.lastTime);
        node.lastTime = local;
        // Looked up on each frame and after OnBehaviourPlay, so a binding set there is already
        // used.
        Object* binding = GetGenericBinding(node.track.get());
        Invoke(node, [&](TimelineClipBehaviour& b) { b.ProcessFrame(frame, binding); });
        if (interrupted()) return;
    }
}

void TimelineDirector::Update() {
    if (state_ != PlayState::Playing || !graphBuilt_) return;
    const float delta =
        timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime : Time::deltaTime;
    time_ += delta;
    const double end = duration();
    if (time_ < end) {
        Evaluate(time_, false);
        // State and duration are read again because a behaviour may have paused the director or
        // switched timelines.
        if (state_ == PlayState::Playing && time_ < duration()) RequestFrame();
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::None: {
            time_ = end;
            const unsigned generation = generation_;
            Evaluate(end, true);
            // Skipped when a behaviour already stopped, restarted or paused the director at the
            // last frame.
            if (generation == generation_ && state_ == PlayState::Playing) Stop();
            break;
        }
        case DirectorWrapMode::Hold:
            // Held at its last frame: nothing changes any more, so no frame is asked for.
            time_ = end;
            // The state stays Playing and the clips stay active until Pause or Stop; a later
            // SetTime asks for a frame and playback goes on from there.
            Evaluate(end, true);
            break;
        case DirectorWrapMode::Loop:
            // In a 4 second timeline, 4.5 becomes 0.5. A clip covering both the old and the new
            // time stays active without a pause.
            time_ = end > 0.0 ? std::fmod(time_, end) : 0.0;
            Evaluate(time_, false);
            if (state_ == PlayState::Playing && end > 0.0) RequestFrame();
            break;
    }
}

void TimelineDirector::PauseActive() {
    const unsigned generation = generation_;
    for (std::size_t i = 0; i < nodes_.size() && generation == generation_; ++i) {
        Node& node = nodes_[i];
        if (!node.active) continue;
        node.active = false;
        Invoke(node, [&](TimelineClipBehaviour& b) { b.OnBehaviourPause(FrameOf(node, node.lastTime)); });
    }
}

void TimelineDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    // Set before the calls, so a behaviour that calls Pause again returns at once. Graph and time
    // are kept for Play to resume.
    state_ = PlayState::Paused;
    PauseActive();
}

// Returns true only for the call that really took the graph down, which is how Stop tells its
// listeners once even when behaviours stop the director again.
bool TimelineDirector::TearDownGraph() {
    if (!graphBuilt_) return false;
    state_ = PlayState::Paused;
    PauseActive();
    if (!graphBuilt_) return false;  // a behaviour's pause already stopped it
    // Taken out first: a behaviour's call may start the director again.
    std::vector<Node> nodes = std::move(nodes_);
    nodes_.clear();
    graphBuilt_ = false;
    graphAsset_.reset();
    // Ends every loop still running over the old nodes further up the stack.
    ++generation_;
    for (Node& node : nodes)
        Invoke(node, [&](TimelineClipBehaviour& b) { b.OnGraphStop(FrameOf(node, node.lastTime)); });
    // Destroyed last first; while a behaviour's call is on the stack they wait for it to return.
    if (depth_ > 0) {
        // Moving a vector leaves its elements where they are, so references held by the calls in
        // progress stay valid.
        retired_.push_back(std::move(nodes));
        return true;
    }
    while (!nodes.empty()) nodes.pop_back();
    return true;
}

void TimelineDirector::Stop() {
    // Without a graph this is only a rewind, and listeners are not told.
    if (!graphBuilt_) {
        state_ = PlayState::Paused;
        time_ = 0.0;
        return;
    }
    if (!TearDownGraph()) return;
    time_ = 0.0;
    // Iterates over a copy because a listener may add or remove others. The token check skips
    // those removed meanwhile, and those added wait for the next stop.
    const auto listeners = stoppedListeners_;
    for (const auto& [token, listener] : listeners) {
        const bool stillThere = std::any_of(stoppedListeners_.begin(), stoppedListeners_.end(),
                                            [t = token](const auto& entry) { return entry.first == t; });
        if (stillThere && listener) listener(*this);
    }
}

void TimelineDirector::OnDestroy() {
    // The graph goes with the director; nobody is told it stopped.
    TearDownGraph();
    stoppedListeners_.clear();
}

// The token is the handle for removal, since std::function objects cannot be compared with each
// other.
int TimelineDirector::AddStoppedListener(Listener listener) {
    const int token = nextToken_++;
    stoppedListeners_.emplace_back(token, std::move(listener));
    return token;
}

void TimelineDirector::RemoveStoppedListener(int token) {
    std::erase_if(stoppedListeners_, [token](const auto& entry) { return entry.first == token; });
}

void TimelineDirector::SetGenericBinding(const TimelineTrack* track, Object* value) {
    if (!track) return;
    if (value)
        bindings_[track] = Ref<Object>(value);
    else
        bindings_.erase(track);
}

Object* TimelineDirector::GetGenericBinding(const TimelineTrack* track) const {
    const auto it = bindings_.find(track);
    return it == bindings_.end() ? nullptr : it->second.Get();
}

void TimelineDirector::SetReferenceValue(std::string_view id, Object* value) {
    // Unlike SetGenericBinding, a null value is stored under the id; ClearReferenceValue is what
    // removes an entry.
    references_.insert_or_assign(std::string(id), Ref<Object>(value));
}

Object* TimelineDirector::GetReferenceValue(std::string_view id) const {
    const auto it = references_.find(id);
    return it == references_.end() ? nullptr : it->second.Get();
}

void TimelineDirector::ClearReferenceValue(std::string_view id) {
    if (const auto it = references_.find(id); it != references_.end()) references_.erase(it);
}

}  // namespace Engine
