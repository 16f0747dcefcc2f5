#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Quintara::Campaign {
struct PackageRewardConfig;
}

namespace Quintara::Special {

// The coins a special package pays, "+ <coins>", and its VIP bonus beside them, the bonus shown
// only to a VIP player.
class UICurrencyRewardGroup : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> rewardAmountText;
    Engine::Ref<Engine::Text> vipBonusText;
    Engine::Ref<Engine::GameObject> vipBonusGroup;

    void Setup(const Campaign::PackageRewardConfig& rewardConfig);
};

}  // namespace Quintara::Special
