#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Animator;
class GameObject;
class Text;
}  // namespace Engine

namespace Quintara::Economy::Vip {
class IVipService;
}

namespace Quintara::MapWidgets {

// The animator parameters of the daily-reward button.
struct VipDailyRewardsAnimationParams {
    static constexpr const char* Collected = "Collected";
    static constexpr const char* IsClosed = "IsClosed";
    static int TriggerCollected();
    static int BoolClosed();
};

// The map's button for the daily VIP reward: once a second it shows how long until the next
// reward and closes its lid while none is there; a press grants the reward with a coin flight,
// explains the reward to a VIP who waits, or offers VIP to a player who is not.
class VipDailyRewardGraphics : public Engine::Behaviour {
public:
    // Two-digit minutes, "m", two-digit seconds, "s"; two-digit hours of the day, "h", minutes.
    static constexpr const char* TimeMinutesFormat = "mm\\mss\\s";
    static constexpr const char* TimeHoursFormat = "hh\\hmm";

    Engine::Ref<Engine::GameObject> timerContainer;
    Engine::Ref<Engine::Text> timerLabel;
    Engine::Ref<Engine::Animator> buttonAnimator;

    // The countdown's text: "04m07s" below an hour, else "02h05" (hours of the day: whole days
    // are dropped).
    static std::string FormatRemaining(std::chrono::seconds remaining);

    // The button's press.
    void TryToGiveDailyReward();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Countdown();
    void Tick();

    std::shared_ptr<Economy::Vip::IVipService> vipService_;
    Engine::RoutineHandle countdown_;
};

}  // namespace Quintara::MapWidgets
