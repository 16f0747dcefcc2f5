#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace Engine {

// The state a layer is in.
struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    // Time in the state over the clip's length: passes 1 when a clip has played once, keeps
    // counting (1.5 is halfway through the second loop).
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays the states of an animator controller on its object. Every frame, for each layer: the
// current state's time advances (by the scaled or unscaled frame time times `speed`) and its clip
// poses the object; then the first transition that holds is taken (any-state transitions first,
// then the state's own), and the new state poses the object at its time 0.
// Parameters are addressed by name or by their hash (StringToHash, worked out once and kept).
class Animator final : public Behaviour {
public:
    // A stable integer id for a state or parameter name.
    static int StringToHash(std::string_view name);

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;

    // Every layer back to its default state at time 0, parameters at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Unknown parameters, or ones of the other type, are logged and ignored.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // The current state of `layer`; empty when there is no such layer or no controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Jumps to a state of the layer at a normalized time; an unknown state is logged and ignored.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);
    bool HasState(int layer, int stateHash) const;
    // One animation step of `deltaSeconds` now (0 just poses the object again).
    void Evaluate(float deltaSeconds);
    // Seconds of the animator's clock until a step would change something: 0 while a clip plays
    // (looping, or not yet at its end) or a transition holds, the wait for an exit time that
    // conditions allow; negative when the animator rests (every layer holds a finished or empty
    // clip and no transition can be taken without a parameter changing).
    float NextChangeIn() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct LayerState {
        int state = 0;
        float time = 0.0f;  // seconds in the state
    };
    int ParameterIndex(int id, AnimatorParameterType type, const char* operation) const;
    bool Holds(const AnimatorTransition& transition, const LayerState& layer) const;
    float NormalizedTime(const AnimatorController::State& state, float time) const;
    void Sample(const AnimatorController::State& state, float time);
    // Asks the frame loop for the frame of the next change (see NextChangeIn).
    void AskForFrame() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::vector<bool> values_;  // by parameter index
};

}  // namespace Engine
