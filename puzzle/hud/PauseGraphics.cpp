/*
 * Runs the pause popup from the arguments its opener left with the scene loader. OnAwake reads
 * them, connects the buttons and queues the closing callbacks; Start then completes the title from
 * the package found there. Resume and restart close the popup, while home and exit run a callback
 * that leaves the level, with leaving_ blocking a second exit. OnDestroy undoes the subscriptions,
 * the language listener and the shared InPause flag.
 */
#include "puzzle/hud/PauseGraphics.h"

#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/ui/TextMarkup.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "puzzle/hud/HudRules.h"
#include "puzzle/hud/PauseSceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void PauseGraphics::OnAwake() {
    RegisterButtonListeners();
    Engine::Ref<PauseGraphics> self(this);
    OnPopupClosed.push_back([self] {
        if (self) self->DeregisterButtonListeners();
    });
    InPause = true;
}

void PauseGraphics::RegisterButtonListeners() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    auto args = loader ? loader->GetSceneArguments<PauseSceneArguments>(Constants::AssetBundleNames::PopupPause,
                                                                        Constants::SceneNames::PopupPause)
                       : nullptr;
    // Without arguments no button is connected and package_ stays null, so Start leaves the title
    // as the scene has it.
    if (!args) return;
    if (args->OnClose) OnPopupClosed.push_back(args->OnClose);
    package_ = args->Package;
    if (homeButton)
        homeClicked_ = homeButton->onClick.Subscribe([this, args] { CallSceneDestructiveCallback(args->ExitPack); });
    if (exitButton)
        exitClicked_ = exitButton->onClick.Subscribe([this, args] { CallSceneDestructiveCallback(args->ExitLevel); });
    if (tutorialButton)
        tutorialClicked_ = tutorialButton->onClick.Subscribe([args] {
            if (args->ShowTutorial) args->ShowTutorial();
        });
    if (resumeButton) resumeClicked_ = resumeButton->onClick.Subscribe([this] { ClosePopup(); });
    if (restartButton)
        restartClicked_ = restartButton->onClick.Subscribe([this, args] {
            // A second press while closing would restart the level twice.
            if (IsClosing() || leaving_) return;
            // The reload is queued with the closing callbacks, not run on the press, so it joins
            // OnClose, which was added earlier.
            if (args->ReloadLevel) OnPopupClosed.push_back(args->ReloadLevel);
            ClosePopup();
        });
}

void PauseGraphics::DeregisterButtonListeners() {
    exitClicked_.Unsubscribe();
    resumeClicked_.Unsubscribe();
    restartClicked_.Unsubscribe();
    homeClicked_.Unsubscribe();
    tutorialClicked_.Unsubscribe();
}

void PauseGraphics::CallSceneDestructiveCallback(const std::function<void()>& callback) {
    if (leaving_ || IsClosing()) return;
    // Set before the callback runs, so a second press or the back key during it is already
    // ignored.
    leaving_ = true;
    if (callback) callback();
}

void PauseGraphics::OnBackKeyPressed() {
    if (!leaving_) ClosePopup();
}

void PauseGraphics::Start() {
    if (!titleText || !package_ || !package_->CurrentLevelConfig) return;
    const auto index = HudRules::CurrentLevelIndex(*package_);
    // A daily level is named by its day: the day's month and day in the daily title, in capitals.
    if (auto campaign = package_->CampaignProgression();
        campaign && campaign->Type() == Campaign::CampaignType::Daily) {
        // When the level's index is not found, the day is looked up for index 0.
        dailyDate_ = package_->GetDailyDate(index ? *index : 0, *campaign);
        // The scene's title text gives way to the day's, kept in the current language.
        if (auto* localize = titleText->gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>())
            Engine::Destroy(localize);
        // The listener captures this, so OnDestroy must remove it. It reports only later changes,
        // which is why the title is also written directly below.
        languageListener_ = OstrelLocalization::UI::Localization::AddLanguageChangeListener(
            [this](const std::string&, const std::string&) { ShowDailyTitle(); });
        ShowDailyTitle();
        return;
    }
    // The number is added to the text already in the scene, after a space; without an index the
    // title stays unchanged.
    if (index) titleText->text += " " + HudRules::LevelNumberText(*index);
}

void PauseGraphics::ShowDailyTitle() {
    if (!titleText || !dailyDate_) return;
    const auto day = DailyLevel::DateTimeLocalization::GetMonthAndDayLabel(*dailyDate_);
    // A missing day label becomes an empty string, so the title is still written. Capitals are
    // applied after formatting, so they cover the day as well.
    titleText->text = Engine::TextMarkup::ToUpper(
        OstrelLocalization::UI::Localization::GetAndFormat(DailyTitleLocaleKey, {day.value_or("")}));
}

void PauseGraphics::OnDestroy() {
    DeregisterButtonListeners();
    // A handle of 0 means that no listener was added, as for a level that is not daily.
    if (languageListener_) OstrelLocalization::UI::Localization::RemoveLanguageChangeListener(languageListener_);
    languageListener_ = 0;
    InPause = false;
    // The base class is torn down last, after this class has let go of its own listeners.
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Nonogram
