#pragma once
#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

// A component with life-cycle callbacks, called by the frame loop:
// - Awake: once, when the object is first active (for objects made by a scene or template
//   builder: after the builder has finished, so references it wires are set).
// - OnEnable / OnDisable: each time the behaviour becomes enabled and active in the hierarchy,
//   or stops being so (also before destruction).
// - Start: once, at the start of the first frame in which the behaviour is enabled, before its
//   first Update.
// - Update / LateUpdate: every frame while enabled and active, once started.
// - OnDestroy: once, when it is destroyed, if it was awoken.
// - OnApplicationPause / OnApplicationFocus / OnApplicationQuit: sent to every enabled, active
//   behaviour.
// An exception thrown from a callback is logged and the frame goes on.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // True while enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a routine hosted by this behaviour: it runs at once up to its first wait. A host
    // whose object is inactive cannot start routines (logged; an empty handle comes back).
    // Routines end when stopped, when the host is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty Update and LateUpdate mark the object as having none, so that the frame loop
    // stops calling them: an override never calls them.
    virtual void Update() { emptyUpdates_ |= kEmptyUpdate; }
    virtual void LateUpdate() { emptyUpdates_ |= kEmptyLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Runtime;
    bool enabled_ = true;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    int slot_ = -1;  // index in the frame loop's list of live behaviours
    static constexpr std::uint8_t kEmptyUpdate = 1, kEmptyLateUpdate = 2;
    std::uint8_t emptyUpdates_ = 0;  // which of the two were found empty
};

}  // namespace Engine
