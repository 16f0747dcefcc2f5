#pragma once
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"

namespace Engine {

// Moves every running top-level tween once per frame, from its Update. One lives in each frame
// loop, on an object kept across scene loads, made when the first tween is.
class TweenRunner final : public Behaviour {
public:
    // The runner of the current frame loop, made when missing; null when no frame loop exists.
    static TweenRunner* Current();
    // The runner of the current frame loop when one was made, else null (makes none).
    static TweenRunner* Find();

    void Add(std::shared_ptr<Tween> tween);
    // The top-level tweens that are still active, in the order they were made.
    std::vector<std::shared_ptr<Tween>> ActiveTweens() const;

protected:
    void Update() override;

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace Engine
