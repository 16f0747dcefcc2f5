#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/ui/KVBackKeyManager.h"

namespace Quintara::Popups {
class PopupBaseGraphics;
}

namespace Quintara::News {

// The news screen's back key: closes the screen. Registered while the object lives.
class NewsBackButtonAction : public Engine::Behaviour {
public:
    Engine::Ref<Popups::PopupBaseGraphics> popup;  // scene-supplied

    void GoToMap();
    void DeregisterBackKeyEvent();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    KVKit::KVBackKeyManager::Handle handle_ = 0;
    bool active_ = false;
};

}  // namespace Quintara::News
