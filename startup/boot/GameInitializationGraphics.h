#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/async/Task.h"

namespace Engine {
class Slider;
class Text;
}  // namespace Engine

namespace Quintara::Initialization {

class GameInitialization;

// The start-up screen: when its object is created it builds and runs the start-up sequence,
// shows its progress and the app version, and then opens the first scene: the first level of
// the tutorial package for a new player, the classic map for everyone else. It moves on to the
// first scene whatever happened during the sequence.
class GameInitializationGraphics : public Engine::Behaviour {
public:
    static constexpr int refreshRate = 200;  // progress refresh, milliseconds

    // Scene-supplied.
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::Slider> progressSlider;  // 0 to 100
    Engine::Ref<Engine::Text> userIDText;
    Engine::Ref<Engine::Text> versionText;  // may be absent
    Engine::Ref<Engine::Text> currentTask;
    std::string progressLocaleKey = "LoadingScreenBarLocaleKey";

    // Builds the start-up sequence; tests hand in their own. Read when the object wakes.
    static inline std::function<std::shared_ptr<GameInitialization>()> CreateSequence;

    // The text of a key formatted with its arguments, or nothing while the texts are not loaded;
    // the game's wiring installs it (the texts live in a layer above this one).
    static inline std::function<std::optional<std::string>(const std::string& key,
                                                           const std::vector<std::string>& args)>
        LocalizedText;

    // progress in 0..100: the slider's value and the label: the text of progressLocaleKey with n
    // as {0} once the texts are loaded, "Loading <n>%" before (n rounded, halves to the even
    // neighbour).
    void SetProgressVisuals(float progress);
    void OnTaskDescriptionChange(const std::string& taskDesc);

    // The consent popup's preference: true until the player has answered it once.
    static constexpr const char* GDPRFirstTimeKey = "GDPRPopupFirstTime";
    // When the consent popup was never answered, opens it additively and completes once it has
    // been (checked every 100 ms); without the popup's scene it does not wait. Never fails.
    static KVKit::Task<void> TryToAskGDPRConsent();
    // Waits 10 seconds and ends.
    Engine::Routine ForceCrashlyticsError();

    const std::shared_ptr<GameInitialization>& Sequence() const { return gameInitialization; }
    // Set once the move to the first scene has been made.
    bool MovedToFirstScene() const { return movedToFirstScene_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static KVKit::Task<void> StartUp(Engine::Ref<GameInitializationGraphics> screen);
    static KVKit::Task<void> AskDownload();
    static KVKit::Task<void> GoToNextScene(Engine::Ref<GameInitializationGraphics> screen);
    Engine::Routine UpdateProgress();
    Engine::Routine ShowVersion();
    void UnsubscribeTaskDescription();

    std::shared_ptr<GameInitialization> gameInitialization;
    int taskDescriptionToken_ = 0;
    bool movedToFirstScene_ = false;
};

}  // namespace Quintara::Initialization
