#pragma once
#include <memory>

#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"

namespace KVKit {

// A toggle that shows its state on its target image: with a colour-tint transition the image
// takes the pressed colour when on and the normal colour when off. Any other transition is not
// supported (a not-implemented error at start and at every change).
class KVToggleButton : public Engine::Toggle {
public:
    bool defaulValue = false;
    std::shared_ptr<Engine::Sprite> normalSprite;

protected:
    void Start() override;

private:
    void ShowState();

    Engine::Subscription changed_;
};

}  // namespace KVKit
