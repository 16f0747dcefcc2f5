#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::SceneManagement {

// Opens a scene through the registered scene loader whenever its button is clicked. The fields
// are set by the scene that builds it.
class BaseScreenTrigger : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> Button;
    std::string AssetBundle;
    std::string Scene;
    Engine::LoadSceneMode Mode = Engine::LoadSceneMode::Single;
    std::shared_ptr<SceneArguments> Args;

protected:
    void Start() override;

private:
    void OnClick();

    Engine::Subscription clicked_;
};

}  // namespace Quintara::SceneManagement
