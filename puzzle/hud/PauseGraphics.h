#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/time/DateTime.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Campaign {
class PackageResourcesProvider;
}

namespace Quintara::Nonogram {

// The pause popup of the level screen: the level's title and five ways out (resume, restart,
// leave to the level selection, leave to the map, the paged tutorial), each routed to the action
// its arguments carry. InPause is true while it exists.
class PauseGraphics : public Popups::PopupBaseGraphics {
public:
    static constexpr const char* TitleLocaleKey = "PopupPauseTitleLocaleKey";
    // A daily level's title: {0} is the level's month and day.
    static constexpr const char* DailyTitleLocaleKey = "PopupPauseCurrentDailyLevelLocaleKey";

    // True from the popup's wake until its object is destroyed.
    static inline bool InPause = false;

    // Scene-supplied.
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Button> exitButton;
    Engine::Ref<Engine::Button> resumeButton;
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Button> homeButton;
    Engine::Ref<Engine::Button> tutorialButton;

    // Runs an action that leaves the level screen: the popup no longer answers the back key, and
    // the scene change that follows removes it with everything else.
    void CallSceneDestructiveCallback(const std::function<void()>& callback);

protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;
    void OnBackKeyPressed() override;

private:
    void RegisterButtonListeners();
    void DeregisterButtonListeners();

    // A daily level's title, in the current language; followed on a language change.
    void ShowDailyTitle();

    std::shared_ptr<Campaign::PackageResourcesProvider> package_;
    bool leaving_ = false;
    std::optional<KVKit::DateTime> dailyDate_;
    int languageListener_ = 0;
    Engine::Subscription exitClicked_, resumeClicked_, restartClicked_, homeClicked_, tutorialClicked_;
};

}  // namespace Quintara::Nonogram
