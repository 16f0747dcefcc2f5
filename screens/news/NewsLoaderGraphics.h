#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quintara::Popups {
class PopupBaseGraphics;
}

namespace Quintara::News {

// The news screen's list: when it starts it ties the screen's closing to NewsClosedSignal and the
// opener's action, then shows one entry per enabled announcement, in list order. A list that
// cannot be loaded leaves the screen empty.
class NewsLoaderGraphics : public Engine::Behaviour {
public:
    // Scene-supplied.
    Engine::Ref<Popups::PopupBaseGraphics> popup;
    Engine::Ref<Engine::GameObject> container;

protected:
    void Start() override;

private:
    void DestroyEntries();
};

}  // namespace Quintara::News
