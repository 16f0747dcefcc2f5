/*
 * Shows the lives as a row of icons under a container supplied by the scene. Setup makes an icon
 * for each life of the maximum and subscribes to health changes; on each change the full and empty
 * icons are worked out again from the counter itself, not from the signal. The counter is held by
 * pointer, so it has to stay alive while its changes are followed.
 */
#include "puzzle/lives/UIHealthCounter.h"

#include "engine/core/Object.h"
#include "puzzle/hud/HudRules.h"
#include "puzzle/lives/NonogramHealth.h"
#include "nonogram/signals/PlayerHealthChanged.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void UIHealthCounter::Setup(const NonogramHealth& counter) {
    healthChanged_.Unsubscribe();
    healthContainers_.clear();
    if (auto* container = counterContainer.Get()) {
        // Destroyed at the end of the frame: detach them now so the new icons alone are laid out.
        for (int i = container->childCount() - 1; i >= 0; --i) {
            Engine::GameObject* child = container->GetChild(i);
            child->SetActive(false);
            Engine::Destroy(child);
        }
        healthState_ = &counter;
        for (int i = 0; i < counter.MaxHealth(); ++i) {
            // Without a template, or when it returns null, no entry is added, so the row can be
            // shorter than the maximum.
            UIHealthContainer* icon = healthContainerTemplate ? healthContainerTemplate(*container) : nullptr;
            if (icon) healthContainers_.emplace_back(icon);
        }
        container->SetActive(true);
    }
    healthState_ = &counter;
    isEnabled_ = true;
    UpdateIcons();
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        healthChanged_ = dispatcher->AddScopedListener<PlayerHealthChanged>([this](const PlayerHealthChanged*) {
            if (isEnabled_) UpdateIcons();
        });
    }
}

void UIHealthCounter::Deactivate() {
    isEnabled_ = false;
    healthChanged_.Unsubscribe();
    if (auto* container = counterContainer.Get()) container->SetActive(false);
}

void UIHealthCounter::OnDestroy() {
    isEnabled_ = false;
    healthChanged_.Unsubscribe();
}

void UIHealthCounter::UpdateIcons() {
    if (!healthState_) return;
    // The result is used to index healthContainers_, so it must not have more entries than there
    // are icons.
    const auto icons = HudRules::LifeIcons(static_cast<int>(healthContainers_.size()), healthState_->GetHealth());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (auto* icon = healthContainers_[i].Get()) icons[i] ? icon->Heal() : icon->Kill();
    }
}

}  // namespace Quintara::Nonogram
