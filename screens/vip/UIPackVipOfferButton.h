#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "persistence/dao/PackVipBundleOfferDao.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace Quintara::Economy::Vip {
class IPackVipOfferService;
class PackVipOffer;
}  // namespace Quintara::Economy::Vip

namespace Quintara::Vip {

// "{days}d {hh}:{mm}:{ss}" of the remaining seconds (1 day 5 h 7 min 9 s reads 1d 05:07:09).
std::string PackVipOfferTimer(std::int64_t remainingSeconds);

// The button that shows a running pack-VIP offer with its countdown, ticking once a second; it
// opens the offer popup. At the last second it shows 0d 00:00:00 and asks the service to expire
// the offer, which hides it.
class UIPackVipOfferButton : public Engine::Behaviour {
public:
    std::int64_t expireOfferDateTime = 0;  // Unix seconds
    std::shared_ptr<Economy::Vip::IPackVipOfferService> packVipOfferService;
    Engine::Ref<Engine::Button> SeeOfferButton;
    Engine::Ref<Engine::Text> TimerText;
    Engine::Ref<Engine::GameObject> Visual;

    void OnClickSeeOffer();
    void LoadOffer(const std::shared_ptr<const Economy::Vip::PackVipOffer>& offer,
                   const std::optional<Persistence::PackVipBundleOfferDao>& offerDao);
    bool IsCountingDown() const { return static_cast<bool>(updateTimerRoutine); }
    // A debugging entry: starts the countdown routine (whatever runs) and keeps its handle.
    void Editor_StartUpdateTimer();

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine UpdateTimer();
    void StopTimer();

    Engine::RoutineHandle updateTimerRoutine;
    Engine::Subscription offerChange_, click_;
};

}  // namespace Quintara::Vip
