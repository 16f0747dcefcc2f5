#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace Engine {
class Toggle;
}

namespace Quintara::Audio {

class IAudioGameService;

// The music and sound-effect toggles of the settings: they show the stored switches when created
// (without raising a change), and each change sets its switch and asks the cloud-save client,
// when one is registered, for an upload.
class AudioSettingsGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Toggle> musicToggle;
    Engine::Ref<Engine::Toggle> sfxToggle;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Changed(bool music, bool value);

    std::shared_ptr<IAudioGameService> audioService;
    Engine::Subscription musicChanged_;
    Engine::Subscription sfxChanged_;
};

}  // namespace Quintara::Audio
