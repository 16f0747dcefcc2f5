#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace Quintara::Nonogram {

class NonogramHealth;

// One life icon: Heal shows the icon, Kill hides it (its empty backing stays).
class UIHealthContainer : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> healthIcon;
    void Heal() {
        if (healthIcon) healthIcon->SetActive(true);
    }
    void Kill() {
        if (healthIcon) healthIcon->SetActive(false);
    }
    bool IsHealed() const { return healthIcon && healthIcon->activeSelf(); }
};

// The row of life icons in the top bar: one icon per life, full while the life is left.
class UIHealthCounter : public Engine::Behaviour {
public:
    // Scene-supplied: the parent of the icons, and what makes one icon under it.
    Engine::Ref<Engine::GameObject> counterContainer;
    std::function<UIHealthContainer*(Engine::GameObject& container)> healthContainerTemplate;

    // Rebuilds the icons for the counter and follows its changes.
    void Setup(const NonogramHealth& counter);
    void Deactivate();

    bool IsEnabled() const { return isEnabled_; }
    const std::vector<Engine::Ref<UIHealthContainer>>& HealthContainers() const { return healthContainers_; }

protected:
    void OnDestroy() override;

private:
    void UpdateIcons();

    std::vector<Engine::Ref<UIHealthContainer>> healthContainers_;
    const NonogramHealth* healthState_ = nullptr;
    bool isEnabled_ = false;
    Engine::Subscription healthChanged_;
};

}  // namespace Quintara::Nonogram
