#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/async/Task.h"
#include "framework/time/DateTime.h"
#include "screens/menubar/UIMainMenuButton.h"

namespace Quintara::Campaign {
class IDailyCampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign
namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::MenuBar {

// The menu bar's daily button: today's date on its face, a call-to-action mark while today's
// level is neither finished nor begun, and today's picture once it is finished. A click opens the
// daily calendar. Without a registered daily campaign it hides itself when it starts.
class DailyLevelButtonGraphics : public UIMainMenuButton {
public:
    // Scene-supplied.
    Engine::Ref<Engine::GameObject> dailyCompletedGroup;
    Engine::Ref<Engine::Text> monthAndDayLabel;
    std::vector<Engine::Ref<Engine::Text>> dayLabels;
    Engine::Ref<Engine::Image> levelImage;
    std::vector<Engine::Ref<Engine::Image>> dailyDoneImages;

    // Today's labels, alert and picture again, then today's level looked up anew, whose result
    // the alert and picture show when it arrives; only once the button has started.
    void UpdateUI() override;
    void OnMenuButtonClick() override;

    // The date's labels: the short date on monthAndDayLabel, the day of the month in two digits on
    // every day label.
    void SetLabels(const KVKit::DateTime& date);

    bool IsInit() const { return isInit; }
    bool DailyIsCompleted() const { return dailyIsCompleted; }
    bool DailyIsStarted() const { return dailyIsStarted; }

    // Adds the daily faces to a bar button the menu bar built: the date in a chip over its top
    // edge and the finished look (today's picture with the day's number and a check).
    static void AddDailyFaces(DailyLevelButtonGraphics& button);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static KVKit::Task<void> StartUp(Engine::Ref<DailyLevelButtonGraphics> self);
    static KVKit::Task<void> LookUpLevel(Engine::Ref<DailyLevelButtonGraphics> self, KVKit::DateTime date);
    static KVKit::Task<void> Refresh(Engine::Ref<DailyLevelButtonGraphics> self, KVKit::DateTime now);
    void SetAlert();
    void SetLevelImage();

    std::shared_ptr<Campaign::IDailyCampaignProgression> dailyProgression;
    std::shared_ptr<Campaign::PackageResourcesProvider> monthPackageResourcesProvider;
    std::shared_ptr<const Nonogram::BaseLevelConfig> currentDayLevelConfig;
    bool dailyIsCompleted = false;
    bool dailyIsStarted = false;
    bool isInit = false;
    int languageListener_ = 0;
};

}  // namespace Quintara::MenuBar
