#pragma once
#include <memory>
#include <string>

#include "campaigns/surprise/SeasonClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/menubar/UIMainMenuButton.h"

namespace Quintara::Campaign {
class ISurpriseCampaignProgression;
}

namespace Quintara::Surprise {

// The surprise level's button, on the menu bar and on the classic map: locked with the stars it
// needs until the event opens, a new-feature tag until the event's screen was opened once, a
// call-to-action once the season has ended, and a countdown in the season's last 24 hours.
class UISurpriseLevelButton : public MenuBar::UIMainMenuButton {
public:
    // Hours (of the whole time left, so 24:00:00 at exactly a day), minutes, seconds.
    std::string timerFormat = "{0:00}:{1:00}:{2:00}";
    Engine::Ref<Engine::GameObject> newTag;
    // Presses since the app started.
    static int clicks;

    void OnMenuButtonClick() override;
    void UpdateUI() override;
    // Takes the surprise campaign from the service locator when none is held.
    void SetService();

    // The countdown's text of a time left (at most a day) in timerFormat.
    static std::string FormatTimeLeft(const std::string& format, Campaign::SeasonClock::Duration timeLeft);
    bool CountdownRuns() const { return timerRoutine.IsRunning(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine Countdown();
    void StopCountdown();

    std::shared_ptr<Campaign::ISurpriseCampaignProgression> surpriseCampaignProgression;
    Engine::RoutineHandle timerRoutine;
};

}  // namespace Quintara::Surprise
