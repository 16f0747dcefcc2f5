#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "persistence/dao/CampaignType.h"

namespace Engine {
class Animator;
class GameObject;
class Image;
}  // namespace Engine

namespace Quintara::Campaign {
class MapSceneArguments;
}

namespace Quintara {

// The animated switch between the classic and the expert map: the map being left covers itself in
// the target campaign's colour and opens the target map, which uncovers itself in the same colour
// when it was opened by the switch. Placed on both map scenes.
class CampaignTransition : public Engine::Behaviour {
public:
    static constexpr const char* TransitionInState = "TransitionIn";
    static constexpr const char* TransitionOutState = "TransitionOut";
    static constexpr const char* InvisibleState = "Invisible";

    Engine::Ref<Engine::Animator> transitionAnimator;
    Engine::Ref<Engine::Image> maskImage;
    std::vector<Engine::Ref<Engine::Image>> transitionImageList;
    // The arguments each map is opened with by the switch.
    std::shared_ptr<Campaign::MapSceneArguments> classicSceneArguments;
    std::shared_ptr<Campaign::MapSceneArguments> expertSceneArguments;
    Engine::Color expertColor{46 / 255.0f, 46 / 255.0f, 58 / 255.0f, 1.0f};
    Engine::Color classicColor{211 / 255.0f, 211 / 255.0f, 213 / 255.0f, 1.0f};

    const int animatorTransitionInHash;
    const int animatorTransitionOutHash;
    const int animatorInvisibleStateHash;

    CampaignTransition();

    // The switch, to start on this component. Only Classic and Expert have a transition: Daily
    // and Surprise throw std::logic_error, any other type std::out_of_range, before anything is
    // locked. A target campaign that is not running is logged and nothing happens.
    Engine::Routine SwitchToCampaign(Campaign::CampaignType campaignType);

    Engine::Routine TransitionIn();
    Engine::Routine TransitionOut();
    Engine::Routine SetTransitionColor(Engine::Color color);

    static void LockUI();
    static void UnlockUI();
    static void LogGameModeChangedAnalytics(const char* mode);

    // The full-screen cover of a map with its animator, built under the map's canvas root; its
    // arguments open the maps with the in transition.
    static CampaignTransition& Build(Engine::GameObject& canvasRoot);

protected:
    void Start() override;
    // A map left while a half of the transition runs gives back the lock that half took.
    void OnDestroy() override;

private:
    void HoldLock();
    void DropLock();
    bool holdsLock_ = false;
    Engine::Routine Switch(Campaign::CampaignType campaignType);
    Engine::Routine StartRoutine_();
    bool InState(const char* stateName) const;
};

}  // namespace Quintara
