/*
 * Steps each layer's state machine and poses the object, asking the frame loop for a frame only
 * when a step would change something. SetController fills layers_ and values_ index for index with
 * the controller's layers and parameters, and the other methods rely on that match. Setters and
 * Play only record a change and ask for a frame; Update then runs Evaluate, which advances time,
 * samples the clip and takes at most one transition per layer. NextChangeIn mirrors those rules
 * without changing anything, so a new reason to move in Evaluate needs its counterpart there.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: the same name gives the same id in every run and on every machine.
    std::uint32_t hash = 2166136261u;
    // Each char goes through uint8_t, so bytes above 127 hash the same whether char is signed or
    // not.
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    // Keeps all 32 bits, so an id may well be negative; callers must not read a negative id as
    // missing.
    return std::bit_cast<std::int32_t>(hash);
}

// A null controller leaves both lists empty, which makes layerCount 0 and sends every parameter
// lookup to the warning path.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    values_.clear();
    if (!controller_) return;
    for (const auto& layer : controller_->layers()) layers_.push_back({layer.defaultState, 0.0f});
    for (const auto& parameter : controller_->parameters()) values_.push_back(parameter.defaultValue);
    AskForFrame();
}

// Turns an id into an index into values_. Every failure gives -1, including having no controller,
// so callers need a single test before indexing.
int Animator::ParameterIndex(int id, AnimatorParameterType type, const char* operation) const {
    const int index = controller_ ? controller_->FindParameter(id) : -1;
    if (index < 0) {
        Debug::LogWarning(std::string("[Animator] ") + operation + ": parameter " + std::to_string(id) +
                          " does not exist.");
        return -1;
    }
    if (controller_->parameters()[static_cast<std::size_t>(index)].type != type) {
        Debug::LogWarning(std::string("[Animator] ") + operation + ": parameter '" +
                          controller_->parameters()[static_cast<std::size_t>(index)].name + "' is of another type.");
        return -1;
    }
    return index;
}

// The trigger stays set over any number of frames until a transition that names it is taken or
// ResetTrigger clears it.
void Animator::SetTrigger(int id) {
    if (const int i = ParameterIndex(id, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = true;
        AskForFrame();
    }
}

void Animator::ResetTrigger(int id) {
    if (const int i = ParameterIndex(id, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<std::size_t>(i)] = false;
}

void Animator::SetBool(int id, bool value) {
    if (const int i = ParameterIndex(id, AnimatorParameterType::Bool, "SetBool"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = value;
        AskForFrame();
    }
}

bool Animator::GetBool(int id) const {
    const int i = ParameterIndex(id, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)];
}

// A clip without length counts as finished, so an exit time of up to 1 is met at once. Otherwise
// the result is not capped: 3 seconds in a 2 second clip gives 1.5.
float Animator::NormalizedTime(const AnimatorController::State& state, float time) const {
    if (state.clip.length <= 0.0f) return 1.0f;
    return time / state.clip.length;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    const auto& states = controller_->layers()[static_cast<std::size_t>(layer)].states;
    const LayerState& current = layers_[static_cast<std::size_t>(layer)];
    // Also catches a layer without states, whose default index 0 is already out of range.
    if (current.state < 0 || current.state >= static_cast<int>(states.size())) return {};
    const auto& state = states[static_cast<std::size_t>(current.state)];
    return {state.name, state.hash, NormalizedTime(state, current.time), state.clip.length, state.clip.loop};
}

bool Animator::HasState(int layer, int stateHash) const {
    return controller_ && controller_->FindState(layer, stateHash) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(layer, stateHash) : -1;
    if (index < 0) {
        Debug::LogWarning("[Animator] Play: state " + std::to_string(stateHash) + " could not be found on layer " +
                          std::to_string(layer) + ".");
        return;
    }
    const auto& state = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(index)];
    // A negative start counts as 0, and 0.5 in a 2 second clip becomes 1 second. The entry is
    // replaced even when the layer is already in that state, which restarts it. The pose itself
    // waits for the next Evaluate.
    layers_[static_cast<std::size_t>(layer)] = {index, std::max(0.0f, normalizedTime) * state.clip.length};
    AskForFrame();
}

// Tests the conditions and the self-transition rule only; callers check `from` and the exit time
// themselves. A transition without conditions holds, and one naming an unknown parameter does not.
bool Animator::Holds(const AnimatorTransition& transition, const LayerState& layer) const {
    if (transition.from == AnimatorTransition::AnyState && !transition.canTransitionToSelf &&
        transition.to == layer.state)
        return false;
    for (const auto& condition : transition.conditions) {
        const int i = controller_->FindParameter(condition.parameter);
        if (i < 0 || values_[static_cast<std::size_t>(i)] != condition.value) return false;
    }
    return true;
}

void Animator::Evaluate(float deltaSeconds) {
    if (!controller_) return;
    // The copy also keeps the states and transitions referred to below alive if the controller is
    // replaced during the step.
    const auto controller = controller_;  // a clip's pose function may replace the controller
    for (std::size_t l = 0; l < layers_.size() && controller_ == controller; ++l) {
        const auto& layer = controller->layers()[l];
        if (layer.states.empty()) continue;
        LayerState& current = layers_[l];
        // Both speeds multiply: 0.5 seconds at animator speed 2 and state speed 1.5 advance the
        // state by 1.5 seconds. A negative delta counts as 0.
        current.time +=
            std::max(0.0f, deltaSeconds) * speed * layer.states[static_cast<std::size_t>(current.state)].speed;

        // The advanced time is shown before any transition, so a clip left at its exit time
        // still gets its last pose.
        Sample(layer.states[static_cast<std::size_t>(current.state)], current.time);
        // A new controller has rebuilt layers_, so `current` must not be touched after this point.
        if (controller_ != controller) break;

        // The state index is read again, since the pose function may have called Play on this
        // layer.
        const float normalized = NormalizedTime(layer.states[static_cast<std::size_t>(current.state)], current.time);
        const AnimatorTransition* taken = nullptr;
        // Pass 0 looks at any-state transitions and pass 1 at those leaving the current state,
        // each in the order they were added; the first match ends both loops.
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (const auto& transition : layer.transitions) {
                const bool any = transition.from == AnimatorTransition::AnyState;
                if ((pass == 0) != any || (!any && transition.from != current.state)) continue;
                if (transition.exitTime && normalized < *transition.exitTime) continue;
                if (!Holds(transition, current)) continue;
                taken = &transition;
                break;
            }
        }
        if (!taken) continue;
        // Triggers are used up only by the transition taken, while bools keep their value. Layers
        // run in order, so a trigger used by layer 0 is already clear when layer 1 is tested in
        // the same step. The index is valid because Holds has just found each parameter.
        for (const auto& condition : taken->conditions) {
            const int i = controller->FindParameter(condition.parameter);
            if (controller->parameters()[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger)
                values_[static_cast<std::size_t>(i)] = false;
        }
        // The new state starts at exactly 0; time run past the exit time is not carried over. It
        // is posed at once, so the frame does not end on the old state's pose.
        current = {taken->to, 0.0f};
        Sample(layer.states[static_cast<std::size_t>(current.state)], 0.0f);
    }
}

// With a length of 2, time 5 is sampled at 1 when looping and at 2 when not. A looping clip at
// exactly its length wraps to 0. Without a length the time is passed on unchanged.
void Animator::Sample(const AnimatorController::State& state, float time) {
    if (!state.clip.sample || gameObject() == nullptr) return;
    float t = time;
    if (state.clip.length > 0.0f)
        t = state.clip.loop ? std::fmod(t, state.clip.length) : std::min(t, state.clip.length);
    state.clip.sample(*gameObject(), t);
}

// Requests made while disabled are dropped by AskForFrame, so changes made in that period are
// picked up here.
void Animator::OnEnable() { AskForFrame(); }

void Animator::Update() {
    Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    // Asking again after each step is what keeps a playing clip running from frame to frame.
    AskForFrame();
}

float Animator::NextChangeIn() const {
    if (!controller_) return -1.0f;
    float next = -1.0f;
    // Keeps the smallest wait; a negative `next` means none has been found yet.
    const auto sooner = [&next](float in) {
        if (next < 0.0f || in < next) next = in;
    };
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const auto& layer = controller_->layers()[l];
        if (layer.states.empty()) continue;
        const LayerState& current = layers_[l];
        const auto& state = layer.states[static_cast<std::size_t>(current.state)];
        const float rate = std::max(0.0f, speed * state.speed);
        const AnimationClip& clip = state.clip;
        // A still pose needs its first frame only.
        const bool playing = clip.still ? current.time <= 0.0f : (clip.loop || current.time < clip.length);
        // A moving pose needs the very next frame, and no transition could be sooner than 0, so
        // the rest of the layer is skipped.
        if (rate > 0.0f && clip.sample && clip.length > 0.0f && playing) {
            sooner(0.0f);
            continue;
        }
        const float normalized = NormalizedTime(state, current.time);
        for (const auto& transition : layer.transitions) {
            if (transition.from != AnimatorTransition::AnyState && transition.from != current.state) continue;
            // A transition blocked by its conditions adds no wait; SetTrigger and SetBool ask for
            // a frame themselves.
            if (!Holds(transition, current)) continue;
            if (!transition.exitTime || normalized >= *transition.exitTime) {
                sooner(0.0f);
            } else if (rate > 0.0f && clip.length > 0.0f) {
                // The share of the clip still to go, turned into seconds: exit time 1 at
                // normalized 0.25, with length 2 and rate 0.5, gives 0.75 * 2 / 0.5 = 3.
                sooner((*transition.exitTime - normalized) * clip.length / rate);
            }
        }
    }
    return next;
}

void Animator::AskForFrame() const {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr || !IsActiveAndEnabled()) return;
    const float in = NextChangeIn();
    if (in < 0.0f) return;
    const float scale = updateMode == AnimatorUpdateMode::UnscaledTime ? 1.0f : Time::timeScale;
    // With scaled time stopped the wait would never run out, and the division below needs a scale
    // above 0.
    if (scale <= 0.0f) return;
    // The wait is in the animator's clock and the runtime wants real time: 3 seconds at a time
    // scale of 0.5 are due 6 real seconds from now.
    if (in <= 0.0f)
        runtime->RequestFrame();
    else
        runtime->RequestFrameAt(Time::realtimeSinceStartup + in / scale);
}

}  // namespace Engine
