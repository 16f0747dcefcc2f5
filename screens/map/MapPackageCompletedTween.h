#pragma once
#include <functional>

#include "engine/anim/Easing.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioSource;
class GameObject;
class Image;
}  // namespace Engine

namespace Quintara::Map {

class CompletedPackageMapButtonGraphics;
class CrownHolderGraphics;
class MapClip;

// The crown of a just-completed package: it leaves the package's button, grows in the centre of
// the screen, plays its animation there and flies into the crown counter. CrownIcon lies on a
// full-screen layer, anchored at its centre.
class MapPackageCompletedTween : public Engine::Behaviour {
public:
    Engine::Ref<MapClip> CrownAnimation;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Engine::Image> HolderCrownIcon;
    Engine::Ref<Engine::Image> CrownIcon;
    Engine::Vector2 CentralizeCrownTargetPosition{0, 0};
    Engine::Vector2 CentralizeCrownTargetSizeDelta{480, 480};
    Engine::Ease CentralizeCrownEase = Engine::Ease::Linear;
    float CentralizeCrownDuration = 2.0f;
    Engine::Ease CrownToHolderEase = Engine::Ease::Linear;
    float CrownToHolderTargetAlphaValue = 0.1f;
    Engine::Vector2 CrownToHolderTargetDeltaSize{72, 72};
    float CrownToHolderDuration = 0.6f;
    Engine::Ref<CompletedPackageMapButtonGraphics> CompletedPackage;
    // The counter the crown flies into: it counts the crown when the crown arrives.
    Engine::Ref<CrownHolderGraphics> CrownHolder;

    void Play(CompletedPackageMapButtonGraphics* completedPackage, std::function<void()> callback);
    bool IsRunning() const { return phase_ != Phase::Idle; }

protected:
    void Update() override;

private:
    enum class Phase { Idle, Button, ToCenter, Center, ToHolder };
    void OnPackageCompletedAnim();
    void OnMoveToCenterFinish();
    void OnCenterAnimationFinish();
    void OnMoveToCurrencyFinish();
    // A canvas point in the crown layer's centre-anchored units.
    Engine::Vector2 LayerPoint(const Engine::GameObject& object) const;

    std::function<void()> animationsFinishedCallback;
    Phase phase_ = Phase::Idle;
    float time_ = 0.0f;
    Engine::Vector2 fromPosition_, fromSize_, toPosition_;
    float fromAlpha_ = 1.0f;
};

}  // namespace Quintara::Map
