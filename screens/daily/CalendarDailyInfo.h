/*
 * Declares the daily calendar's detail panel and leaves its work to methods defined elsewhere. The
 * calendar drives it in a set order: Init once when the screen starts, UpdatePackageProvider after
 * each month's package has been waited for, then a selector event carrying the date, level and
 * cell state of the chosen day. The private fields hold that selection, the price and the button
 * shown between those calls, so a click can act on the day chosen earlier.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "framework/time/DateTime.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "screens/daily/CalendarDayState.h"
#include "screens/daily/DailyRewardedAdRemoteConfig.h"
#include "screens/daily/DayPanelRules.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace KVKit {
class IRemoteConfig;
}

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Campaign {
class PackageResourcesProvider;
}

namespace Quintara::Economy::Ads {
class IRewardedAdController;
}

namespace Quintara::Economy::Vip {
class IVipService;
}

namespace Quintara::Daily {

// Named here without its header, since a Ref member and a reference parameter are all that this
// class needs of it.
class CalendarGraphics;

// The panel under the daily calendar's grid that describes the selected day: its date, the
// picture size, the solved picture and the level's name once completed, the best time, a pause
// mark for a saved attempt, and one action button: play, play for soft currency, or play after a
// rewarded ad. It follows the grid's selector.
class CalendarDailyInfo : public Engine::Behaviour {
public:
    using StateButton = Daily::StateButton;
    using LevelConfigPtr = std::shared_ptr<const Nonogram::BaseLevelConfig>;

    // The placeholders are positional: 10 and 15 filled in that order read "10x15".
    static constexpr const char* SizeFormat = "{0}x{1}";
    static constexpr const char* UnknownResolution = "??????";
    // Has the same shape as TimeFormat, so the label keeps its width when there is no time to
    // show.
    static constexpr const char* NoTimePlayed = "00:00";
    static constexpr const char* TimeFormat = "mm:ss";
    static constexpr const char* DAILY_SC_BUTTON_CLICKED = "DailySCButtonClicked";
    // Alpha is 0, so text in this colour is fully transparent while its object stays active. The
    // inline keyword gives the constant one definition although the header is included in several
    // places.
    static inline const Engine::Color InvisibleLevelTimerColor{0, 0, 0, 0};

    Engine::Ref<Engine::Image> ResolutionImage;
    Engine::Ref<Engine::Image> UnknownResolutionImage;
    Engine::Ref<Engine::Image> LockedResolutionImage;
    Engine::Ref<Engine::Text> Name;
    Engine::Ref<Engine::Text> Size;
    Engine::Ref<Engine::Text> ResolutionText;
    Engine::Ref<Engine::Text> TimeSpent;
    Engine::Ref<Engine::Image> TimerIcon;
    Engine::Ref<Engine::Image> PauseIcon;
    Engine::Ref<Engine::Button> PlayButton;
    Engine::Ref<Engine::Button> PlayButtonWthSC;
    Engine::Ref<Engine::Button> PlayButtonWthAd;
    Engine::Ref<Engine::Text> playButtonWthSCLabel;
    Engine::Color CompletedLevelTimerColor = Engine::Color::white();
    Engine::Color UnknownLevelTimerColor = Engine::Color::white();

    // The calendar calls this before it loads the first month. The ad controller is null when the
    // screen was opened without scene arguments.
    void Init(CalendarGraphics& calendar, std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController);
    // Called before the calendar refills its cells and moves its selector, so the new month's
    // provider is already here when the next selection arrives.
    void UpdatePackageProvider(std::shared_ptr<Campaign::PackageResourcesProvider> provider);
    // Takes what CalendarGraphics::MoveDaySelector sends. The level is null for a day that has no
    // entry in the month's level list, so it must be tested before use.
    void OnMoveDaySelector(const KVKit::DateTime& date, const LevelConfigPtr& level, CalendarDayState state);
    void UpdateUI(const KVKit::DateTime& date, const std::optional<Persistence::LevelProgressDao>& progress,
                  const std::optional<Persistence::LevelSaveStateDao>& saveState, const LevelConfigPtr& level,
                  CalendarDayState state);
    void ResetVisualStates();
    void ResetButtonsStates();
    void ApplyCompletedStatus(bool completed, const std::optional<Persistence::LevelProgressDao>& progress,
                              const LevelConfigPtr& level, CalendarDayState state);
    void ApplyVisualStateBasedOnDayState(bool completed, CalendarDayState state);
    void SetPlayButton(StateButton button);
    void UpdatePlayButton(bool fromShop);
    void SetSCCost();
    void StartSelectedDailyLevel();
    void OnPlayClick();
    void OnPlayButtonWithSCClick();
    void BuyDailyLevelAndStart();
    void OpenShop();
    void CloseShop();
    void InitializeRewardAd(std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController);
    void OnAdSuccessfullyWatched();
    Engine::Routine RebuildLayout();

    const KVKit::DateTime& selectedDateTime() const { return selectedDateTime_; }
    int selectSCCost() const { return selectSCCost_; }
    // The button shown, if any.
    std::optional<StateButton> ShownButton() const { return shownButton_; }

protected:
    void OnDestroy() override;

private:
    bool FreePlay() const;
    bool IsSelectedToday() const;

    Engine::Ref<CalendarGraphics> calendarGraphics_;
    std::shared_ptr<Campaign::PackageResourcesProvider> monthPackageProvider_;
    KVKit::DateTime selectedDateTime_;
    // Starts as a day that cannot be played, until a first selection replaces it.
    CalendarDayState selectedState_ = CalendarDayState::Unavailable;
    std::shared_ptr<KVKit::IRemoteConfig> remoteConfigService_;
    bool levelWasInitialized_ = false;
    bool selectLevelBought_ = false;
    int selectSCCost_ = 0;
    std::shared_ptr<Economy::Vip::IVipService> vipService_;
    // An optional stores its value in place and needs the complete type, so this config's header
    // is included while the services are only forward declared.
    std::optional<DailyRewardedAdRemoteConfig> dailyRewardedAdRemoteConfig_;
    std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController_;
    std::optional<StateButton> shownButton_;
    // Members are destroyed in reverse order of declaration, so these subscriptions go before the
    // services and the calendar reference above them.
    Engine::Subscription selectorMoved_;
    Engine::Subscription playClick_;
    Engine::Subscription scClick_;
    Engine::Subscription adClick_;
    Engine::Subscription adWatched_;
};

}  // namespace Quintara::Daily
