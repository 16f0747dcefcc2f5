#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false the one that is on cannot be
// clicked off.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // A member just turned on: the others turn off.
    void NotifyToggleOn(Toggle& toggle, bool notify);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
