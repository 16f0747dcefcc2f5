/*
 * Builds the state machine description that animators read: layers holding states and transitions,
 * plus one parameter list shared by all layers. Names are hashed on entry and resolved to indices,
 * and entries are only appended, so an index stays valid once given out. States must be added
 * before a transition or default state names them. Building errors throw, while the Find methods
 * answer -1.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

#include "engine/anim/Animator.h"

namespace Engine {

// Each call adds a further condition, and returning the transition allows chaining. The name is
// only hashed here, not looked up, so the parameter may be added later.
AnimatorTransition& AnimatorTransition::When(std::string_view parameter, bool value) {
    conditions.push_back({Animator::StringToHash(parameter), value});
    return *this;
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
    exitTime = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::CanTransitionToSelf(bool value) {
    canTransitionToSelf = value;
    return *this;
}

AnimatorController::AnimatorController() { layers_.push_back({"Base Layer", {}, 0, {}}); }

int AnimatorController::AddLayer(std::string name) {
    layers_.push_back({std::move(name), {}, 0, {}});
    return static_cast<int>(layers_.size()) - 1;
}

AnimatorController::Layer& AnimatorController::RequireLayer(int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()))
        throw std::invalid_argument("AnimatorController: no layer " + std::to_string(layer));
    return layers_[static_cast<std::size_t>(layer)];
}

void AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, bool defaultValue) {
    const int hash = Animator::StringToHash(name);
    // The check is on the hash, so two different names with the same hash are refused as well.
    if (parameterByHash_.count(hash))
        throw std::invalid_argument("AnimatorController: parameter '" + std::string(name) + "' already exists");
    // The size before the append is the new entry's index: the first parameter gets 0.
    parameterByHash_[hash] = static_cast<int>(parameters_.size());
    parameters_.push_back({std::string(name), hash, type, defaultValue});
}

void AnimatorController::AddTrigger(std::string_view name) {
    AddParameter(name, AnimatorParameterType::Trigger, false);
}

void AnimatorController::AddBool(std::string_view name, bool defaultValue) {
    AddParameter(name, AnimatorParameterType::Bool, defaultValue);
}

void AnimatorController::AddState(std::string name, AnimationClip clip, int layer, float speed) {
    Layer& l = RequireLayer(layer);
    // Hashed before the name is moved into the state below.
    const int hash = Animator::StringToHash(name);
    if (FindState(layer, hash) >= 0)
        throw std::invalid_argument("AnimatorController: state '" + name + "' already exists");
    l.states.push_back({std::move(name), hash, std::move(clip), speed});
}

void AnimatorController::SetDefaultState(std::string_view state, int layer) {
    // Called only for its exception, so a bad layer is reported as such and not as a missing
    // state.
    RequireLayer(layer);
    const int index = FindState(layer, Animator::StringToHash(state));
    if (index < 0) throw std::invalid_argument("AnimatorController: no state '" + std::string(state) + "'");
    layers_[static_cast<std::size_t>(layer)].defaultState = index;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to, int layer) {
    Layer& l = RequireLayer(layer);
    AnimatorTransition transition;
    if (!from.empty()) {
        transition.from = FindState(layer, Animator::StringToHash(from));
        // FindState's -1 equals AnyState, so without this throw a misspelled source would become a
        // transition from every state.
        if (transition.from < 0)
            throw std::invalid_argument("AnimatorController: no state '" + std::string(from) + "'");
    }
    transition.to = FindState(layer, Animator::StringToHash(to));
    if (transition.to < 0) throw std::invalid_argument("AnimatorController: no state '" + std::string(to) + "'");
    // Appended only after both names are resolved, so a throw leaves the layer unchanged.
    l.transitions.push_back(std::move(transition));
    return l.transitions.back();
}

int AnimatorController::FindParameter(int hash) const {
    const auto it = parameterByHash_.find(hash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

// A linear search in the order states were added. Unlike RequireLayer, a bad layer gives -1, which
// lets Animator's HasState and Play pass on layer numbers unchecked.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

}  // namespace Engine
