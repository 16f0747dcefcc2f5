#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Trigger, Bool };

// A transition of a layer's state machine. It is taken when every condition holds and, with an
// exit time, once the current state's normalized time has reached it. A trigger named in a
// condition of the transition taken is reset.
struct AnimatorTransition {
    struct Condition {
        int parameter = 0;  // its hash
        bool value = true;  // a trigger: set; a bool: equal to this
    };

    static constexpr int AnyState = -1;
    int from = AnyState;  // a state index, or AnyState
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    bool canTransitionToSelf = true;  // for AnyState transitions

    AnimatorTransition& When(std::string_view parameter, bool value = true);
    AnimatorTransition& WithExitTime(float normalizedTime = 1.0f);
    AnimatorTransition& CanTransitionToSelf(bool value);
};

// The states, clips, parameters and transitions of an animator, defined in code. One controller
// can drive many animators (every cell of a board shares one).
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        bool defaultValue = false;
    };
    struct State {
        std::string name;
        int hash = 0;
        AnimationClip clip;
        float speed = 1.0f;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;
        std::vector<AnimatorTransition> transitions;  // AnyState ones are tested first
    };

    AnimatorController();

    // Adds a layer and returns its index (layer 0, "Base Layer", always exists).
    int AddLayer(std::string name);
    void AddTrigger(std::string_view name);
    void AddBool(std::string_view name, bool defaultValue = false);
    // The first state of a layer is its default state. Throws std::invalid_argument for a
    // missing layer or a repeated state name.
    void AddState(std::string name, AnimationClip clip, int layer = 0, float speed = 1.0f);
    void SetDefaultState(std::string_view state, int layer = 0);
    // A transition between two states of the layer; an empty `from` means any state. Throws
    // std::invalid_argument for a state that does not exist. The reference is valid until the
    // next transition is added.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to, int layer = 0);

    const std::vector<Layer>& layers() const { return layers_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    // Index of the parameter with that hash, or -1.
    int FindParameter(int hash) const;
    // Index of the state of that hash in the layer, or -1.
    int FindState(int layer, int hash) const;

private:
    void AddParameter(std::string_view name, AnimatorParameterType type, bool defaultValue);
    Layer& RequireLayer(int layer);

    std::vector<Layer> layers_;
    std::vector<Parameter> parameters_;
    std::unordered_map<int, int> parameterByHash_;
};

}  // namespace Engine
