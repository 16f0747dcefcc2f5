/*
 * Fills the level's top bar and opens the pause popup, handing it callbacks that act on the level
 * and the timer. Init must store the screen first, because the health counter, the timer and the
 * buttons all reach the level through screen_, guarded by screenObject_. It then sets up lives and
 * title and starts TimerRoutine, which writes the elapsed time once a second; a reload signal
 * refreshes lives and time at once. The time itself is kept by the board, so pausing and resuming
 * are passed on to it. The skip button has its own list of actions, each known by a handle.
 */
#include "puzzle/hud/NonogramTopHud.h"

#include <algorithm>

#include "analytics/KVAnalytics.h"
#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/Routine.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "nonogram/signals/NonogramLevelReloadedSignal.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/hud/HudRules.h"
#include "puzzle/hud/PauseSceneArguments.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/lives/UIHealthCounter.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using OstrelLocalization::UI::Localization;
using ServiceLocator::GameServices;

void NonogramTopHud::Init(INonogramScreen& graphics, std::shared_ptr<Campaign::ICampaignProgression> campaign,
                          std::shared_ptr<Campaign::PackageResourcesProvider> package) {
    screen_ = &graphics;
    screenObject_ = Engine::Ref<Engine::Behaviour>(graphics.RoutineHost());
    package_ = package;
    if (pauseButton) pauseClicked_ = pauseButton->onClick.Subscribe([this] { OpenPauseScene(); });
    if (pagedTutorialButton) helpClicked_ = pagedTutorialButton->onClick.Subscribe([this] { ShowPagedTutorial(); });
    SetupHealthCounter();
    SetupLevelTitle(campaign, package);
    StartRoutine(TimerRoutine());
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        levelReloaded_ =
            dispatcher->AddScopedListener<NonogramLevelReloadedSignal>([this](const NonogramLevelReloadedSignal*) {
                SetupHealthCounter();
                // Writes the reloaded board's time now, without waiting up to a second for the
                // routine's next turn.
                WriteTimer();
            });
    }
}

NonogramGraphics* NonogramTopHud::Screen() const {
    // The plain pointer is cast only while its host object lives. Null means that the screen is
    // gone or is not a NonogramGraphics.
    return screenObject_ ? dynamic_cast<NonogramGraphics*>(screen_) : nullptr;
}

bool NonogramTopHud::LivesShown() const {
    NonogramGraphics* screen = Screen();
    NonogramHealthController* controller = screen ? screen->HealthController() : nullptr;
    return controller && controller->IsActive();
}

void NonogramTopHud::SetupHealthCounter() {
    NonogramGraphics* screen = Screen();
    NonogramHealthController* controller = screen ? screen->HealthController() : nullptr;
    if (controller && controller->IsActive()) {
        if (healthCounter) healthCounter->Setup(controller->HealthState());
    } else if (healthCounter) {
        healthCounter->Deactivate();
    }
    // The choice of timer depends on whether lives are shown, so it is made again after each
    // setup. This also shows a timer that SetTimerVisible(false) had hidden.
    SetTimerVisible(true);
}

void NonogramTopHud::SetTimerVisible(bool visible) {
    const bool lives = LivesShown();
    // There are two timer layouts, one for levels with lives and one for those without. At most
    // one is active: when visible is true, lives select timerContentAlt, and when it is false both
    // are hidden.
    if (timerContent) timerContent->SetActive(visible && !lives);
    if (timerContentAlt) timerContentAlt->SetActive(visible && lives);
}

void NonogramTopHud::SetupLevelTitle(const std::shared_ptr<Campaign::ICampaignProgression>& campaign,
                                     const std::shared_ptr<Campaign::PackageResourcesProvider>& package) {
    if (!package) return;
    // The package's title when the texts have one, else its id made readable.
    std::string titleKey = package->Id;
    // The key drops the underscores while the fallback title turns them into spaces: an id of
    // "space_cats" looks up "ContentLobbyspacecatsTitleLocaleKey" and otherwise shows "space
    // cats".
    titleKey.erase(std::remove(titleKey.begin(), titleKey.end(), '_'), titleKey.end());
    titleKey = "ContentLobby" + titleKey + "TitleLocaleKey";
    std::string title = package->Id;
    std::replace(title.begin(), title.end(), '_', ' ');
    if (packNameText)
        packNameText->text = Localization::Contains(titleKey) ? Localization::Get(titleKey).value_or(title) : title;

    std::string line;
    // A daily level gets no number, so its line holds the size alone. A missing campaign counts as
    // not daily.
    const bool daily = campaign && campaign->Type() == Campaign::CampaignType::Daily;
    const auto& level = package->CurrentLevelConfig;
    if (level && !daily) {
        if (auto index = HudRules::CurrentLevelIndex(*package))
            line = Localization::GetAndFormat(LevelLocaleKey, {HudRules::LevelNumberText(*index)});
    }
    if (level) {
        // Written as the level selection writes it.
        const std::string size = std::to_string(level->Width()) + "x" + std::to_string(level->Height());
        // A 15 by 10 level gives "15x10", placed after the number and a dot when there is a
        // number. Without a level config the line stays empty and clears the text.
        line = line.empty() ? size : line + "  \u00B7  " + size;
    }
    if (levelIndexText) levelIndexText->text = line;
}

void NonogramTopHud::OpenPauseScene() {
    NonogramGraphics* screen = Screen();
    if (!screen) return;
    // The callbacks are kept by the popup's arguments and may run after this bar or the level is
    // destroyed. They therefore capture Refs and test them, not plain pointers.
    Engine::Ref<NonogramTopHud> self(this);
    Engine::Ref<NonogramGraphics> level(screen);
    auto args = std::make_shared<PauseSceneArguments>();
    args->ExitLevel = [level] {
        if (level) level->GoToLevelSelectScene();
    };
    args->ReloadLevel = [level] {
        if (level) level->ReloadCurrentLevel();
    };
    args->ExitPack = [level] {
        if (level) level->GoToCampaignScene();
    };
    args->OnClose = [self] {
        if (self) self->ResumeTimer();
    };
    args->ShowTutorial = [self] {
        if (self) self->ShowPagedTutorial();
    };
    args->Package = screen->Package();
    // Paused before the popup loads, so loading time is not counted. OnClose resumes it through
    // ResumeTimer, which decides whether the level may still run.
    PauseTimer();
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupPause, Constants::SceneNames::PopupPause,
                          Engine::LoadSceneMode::Additive, args);
}

void NonogramTopHud::ShowPagedTutorial() {
    if (NonogramGraphics* screen = Screen()) screen->GoToCampaignPagedTutorial();
    Analytics::KVAnalytics::Instance().SendEvent(HowToPlayClickedEvent, {});
}

void NonogramTopHud::PauseTimer() {
    // Works through the interface, so it serves any INonogramScreen, whereas ResumeTimer needs a
    // NonogramGraphics for its extra checks.
    if (NonogramBoard* board = screen_ && screenObject_ ? screen_->GetBoard() : nullptr) board->PauseTimer();
}

void NonogramTopHud::ResumeTimer() {
    NonogramGraphics* screen = Screen();
    // A finished or left level keeps its time.
    if (!screen || screen->LevelFinished() || screen->IsDisposed()) return;
    if (NonogramBoard* board = screen->GetBoard()) board->ResumeTimer();
}

void NonogramTopHud::SetPauseButtonInteractable(bool interactable) {
    if (pauseButton) pauseButton->interactable = interactable;
}

void NonogramTopHud::SetPauseButtonVisible(bool visible) {
    if (pauseButton) pauseButton->gameObject()->SetActive(visible);
}

void NonogramTopHud::SetHelpButtonVisible(bool visible) {
    if (pagedTutorialButton) pagedTutorialButton->gameObject()->SetActive(visible);
}

void NonogramTopHud::SetSkipButtonVisible(bool visible) {
    if (skipTutorialButton) skipTutorialButton->gameObject()->SetActive(visible);
}

void NonogramTopHud::SetCurrencyCounterVisible(bool visible) {
    if (currencyCounter) currencyCounter->SetActive(visible);
}

int NonogramTopHud::RegisterSkipButtonAction(std::function<void()> action) {
    // An empty action is refused with 0. Real handles start at 1, so the two cannot be confused.
    if (!action) return 0;
    const int handle = nextSkipAction_++;
    skipActions_.emplace_back(handle, std::move(action));
    // The button is subscribed once, with the first action, and later actions share that
    // subscription; subscribing for each would run the whole list several times per press.
    if (!skipClicked_.Active() && skipTutorialButton)
        skipClicked_ = skipTutorialButton->onClick.Subscribe([this] {
            // An action may deregister the others; each press runs what was registered when it came.
            auto actions = skipActions_;
            for (auto& [id, run] : actions) run();
        });
    return handle;
}

// The click subscription and the handle counter stay as they are. A press then runs nothing, and
// an old handle cannot match an action registered later.
void NonogramTopHud::DeregisterSkipButtonAction() { skipActions_.clear(); }

void NonogramTopHud::DeregisterSkipButtonAction(int handle) {
    // After registering two actions as 1 and 2, removing 1 leaves 2 in place and the next gets 3.
    // An unknown handle removes nothing.
    std::erase_if(skipActions_, [handle](const auto& entry) { return entry.first == handle; });
}

void NonogramTopHud::WriteTimer() {
    NonogramBoard* board = screen_ && screenObject_ ? screen_->GetBoard() : nullptr;
    if (!board) return;
    const std::string text = HudRules::TimerText(board->ElapsedTime());
    // Both layouts get the text, including the hidden one, so a switch between them shows the
    // right time immediately.
    if (timer) timer->text = text;
    if (timerAlt) timerAlt->text = text;
}

Engine::Routine NonogramTopHud::TimerRoutine() {
    while (true) {
        // The board is fetched again on each turn, since the screen may have gone during the wait.
        // The routine ends when there is no board or the board has been won.
        NonogramBoard* board = screen_ && screenObject_ ? screen_->GetBoard() : nullptr;
        if (!board || board->HasWon()) co_return;
        WriteTimer();
        co_await Engine::WaitForSeconds(1.0f);
    }
}

void NonogramTopHud::OnDestroy() {
    pauseClicked_.Unsubscribe();
    helpClicked_.Unsubscribe();
    levelReloaded_.Unsubscribe();
    skipClicked_.Unsubscribe();
    // Releases whatever the registered actions had captured.
    skipActions_.clear();
}

}  // namespace Quintara::Nonogram
