/*
 * Keeps the menu bar's daily button in step with today's level. Start launches StartUp, which
 * fetches the daily campaign, writes the date and awaits LookUpLevel; that stores the month's
 * package, the level and two progress flags, which SetAlert and SetLevelImage turn into what is
 * shown. UpdateUI first redraws from the stored results, then repeats the lookup through Refresh.
 * The coroutines are static and carry a Ref to the button, which they test after every wait,
 * because the button may be destroyed meanwhile.
 */
#include "screens/menubar/DailyLevelButtonGraphics.h"

#include <exception>
#include <string>

#include "analytics/KVAnalytics.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "framework/util/TextFormat.h"
#include "nonogram/levels/ClassicLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/views/ScreenKit.h"
#include "screens/levelselect/LevelPictures.h"
#include "startup/services/GameServices.h"

namespace Quintara::MenuBar {

using Art::UiStyle;
using ServiceLocator::GameServices;

void DailyLevelButtonGraphics::Start() {
    campaign = Campaign::CampaignType::Daily;
    UIMainMenuButton::Start();
    // The date is words of the current language.
    languageListener_ =
        OstrelLocalization::UI::Localization::AddLanguageChangeListener([this](const std::string&, const std::string&) {
            // The language can change before StartUp has found the campaign, or when there is
            // none, hence the test.
            if (dailyProgression) SetLabels(dailyProgression->Now());
        });
    StartUp(Engine::Ref<DailyLevelButtonGraphics>(this));
}

void DailyLevelButtonGraphics::OnDestroy() {
    // The listener holds a bare pointer to this button, so it must not outlive it. Zero stands for
    // no listener, as when Start never ran.
    if (languageListener_) OstrelLocalization::UI::Localization::RemoveLanguageChangeListener(languageListener_);
    languageListener_ = 0;
}

KVKit::Task<void> DailyLevelButtonGraphics::StartUp(Engine::Ref<DailyLevelButtonGraphics> self) {
    self->dailyProgression = GameServices::GetService<Campaign::IDailyCampaignProgression>();
    // isInit stays false on this path, so a later UpdateUI does nothing.
    if (!self->dailyProgression) {
        self->gameObject()->SetActive(false);
        co_return;
    }
    // One reading of the clock serves both the labels and the lookup, so they agree even when
    // midnight passes during the wait.
    const auto today = self->dailyProgression->Now();
    self->SetLabels(today);
    co_await LookUpLevel(self, today);
    if (!self) co_return;
    self->SetAlert();
    self->SetLevelImage();
    // Set last, so that UpdateUI cannot start a second lookup while the first is still running.
    self->isInit = true;
}

void DailyLevelButtonGraphics::SetLabels(const KVKit::DateTime& date) {
    if (auto* label = monthAndDayLabel.Get())
        label->text = DailyLevel::DateTimeLocalization::GetShortDateLabel(date).value_or("");
    const std::string day = KVKit::TextFormat::Format("{0:D2}", date.Day);
    for (const auto& ref : dayLabels)
        if (auto* label = ref.Get()) label->text = day;
}

// Gathers its findings in locals and stores them together after the wait. Until then the fields
// keep the previous result, and a redraw in between never sees a mix of two days.
KVKit::Task<void> DailyLevelButtonGraphics::LookUpLevel(Engine::Ref<DailyLevelButtonGraphics> self,
                                                        KVKit::DateTime date) {
    // A shared pointer of its own keeps the campaign alive across the wait, even if the button
    // goes away.
    auto daily = self->dailyProgression;
    auto package = daily ? daily->GetPackageResourcesProvider(date) : nullptr;
    std::shared_ptr<const Nonogram::BaseLevelConfig> level;
    bool completed = false, started = false;
    if (package) {
        co_await package->LoadLevels();
        if (!self) co_return;
        const auto& levels = package->LevelConfigs();
        // The month's levels are indexed by day: the 1st is index 0, the 31st index 30. With 28
        // levels, day 29 gives index 28, which is out of range and leaves no level. So does an
        // entry that is null or not a classic level.
        const auto index = static_cast<size_t>(date.Day - 1);
        if (date.Day >= 1 && index < levels.size() &&
            std::dynamic_pointer_cast<const Nonogram::ClassicLevelConfig>(levels[index]))
            level = levels[index];
        if (level) {
            // Without a database or a row for the level it counts as not completed.
            if (auto database = GameServices::GetService<Persistence::IDatabase>())
                if (auto row = database->GetObjectOrDefault<Persistence::LevelProgressDao>("Id", level->Id))
                    completed = row->Completed;
            started = package->GetLevelSavedState(level->Id).has_value();
        }
    }
    self->monthPackageResourcesProvider = package;
    self->currentDayLevelConfig = level;
    self->dailyIsCompleted = completed;
    self->dailyIsStarted = started;
    // Sent after each lookup that the button outlives, so every refresh reports again, not just
    // the first start.
    Analytics::KVAnalytics::Instance().SendEvent(
        "daily_available", {KVKit::AnalyticsParameter("is_available", !completed && !started ? 1.0 : 0.0)});
}

void DailyLevelButtonGraphics::SetAlert() {
    // Without a package the mark keeps the state it had.
    if (!monthPackageResourcesProvider) return;
    if (auto* mark = cta.Get()) mark->SetActive(!dailyIsCompleted && !dailyIsStarted);
}

void DailyLevelButtonGraphics::SetLevelImage() {
    if (auto* group = dailyCompletedGroup.Get()) group->SetActive(dailyIsCompleted);
    // Today's picture takes the calendar's place on both looks.
    if (auto* icon = selectedIcon.Get()) icon->SetEnabled(!dailyIsCompleted);
    if (auto* icon = unSelectedIcon.Get()) icon->SetEnabled(!dailyIsCompleted);
    if (auto* image = levelImage.Get()) {
        // A level is only ever stored along with its package, so the package pointer is not null
        // here.
        image->sprite = currentDayLevelConfig
                            ? LevelSelect::LevelPictures::Finished(monthPackageResourcesProvider.get(),
                                                                   *currentDayLevelConfig, UiStyle::Ink)
                            : nullptr;
        // A finished level without a picture keeps the image hidden, so no blank square shows.
        image->gameObject()->SetActive(dailyIsCompleted && image->sprite);
    }
    for (const auto& ref : dailyDoneImages)
        if (auto* image = ref.Get()) image->gameObject()->SetActive(dailyIsCompleted);
}

void DailyLevelButtonGraphics::UpdateUI() {
    if (!isInit || !dailyProgression) return;
    const auto now = dailyProgression->Now();
    // The date is new at once, while the alert and picture still come from the last lookup until
    // Refresh replaces them.
    SetLabels(now);
    SetAlert();
    SetLevelImage();
    // The bar does not wait for the new lookup: its result shows as soon as it is there.
    Refresh(Engine::Ref<DailyLevelButtonGraphics>(this), now);
}

KVKit::Task<void> DailyLevelButtonGraphics::Refresh(Engine::Ref<DailyLevelButtonGraphics> self, KVKit::DateTime now) {
    co_await LookUpLevel(self, now);
    if (!self) co_return;
    self->SetAlert();
    self->SetLevelImage();
}

void DailyLevelButtonGraphics::OnMenuButtonClick() {
    if (IsSelected() || !dailyProgression) return;
    // A month package without today's level has nothing to open.
    if (monthPackageResourcesProvider && !currentDayLevelConfig) return;
    dailyProgression->GoToCampaignScene(nullptr);
    InvokeOnClickEvent(this);
}

// Fills the same references a scene would supply, so the update methods work alike for both. The
// day label and check are appended to their lists, so call it once per button.
void DailyLevelButtonGraphics::AddDailyFaces(DailyLevelButtonGraphics& button) {
    using namespace UI;
    using Engine::RectAnchors;
    using Engine::TextAnchor;
    auto& root = *button.gameObject();
    // The short date in a chip over the button's top edge.
    auto& chip = Element(root, "Date", {}, {});
    // A positive y moves the chip up past the top edge; the negative offsets further down move the
    // picture, day and check into the face.
    RectAnchors::Pin(chip.rectTransform, TextAnchor::UpperCenter, {150, 44}, {0, 18});
    SpriteImage(chip, Art::UiSpriteNames::Button, UiStyle::Accent);
    auto& date = Label(chip, "MonthAndDay", {0, 2}, {140, 40}, UiStyle::CaptionSize - 6, UiStyle::OnColour, Face::Bold);
    button.monthAndDayLabel = Engine::Ref<Engine::Text>(&date);
    // Today finished: its picture where the calendar glyph was, the day's number and a check in
    // the face's upper corners; the name stays under it.
    auto& done = Stretched(root, "DailyCompleted", {.left = 8, .right = 8, .top = 12, .bottom = 12});
    auto& picture = Element(done, "LevelImage", {}, {});
    RectAnchors::Pin(picture.rectTransform, TextAnchor::UpperCenter, {88, 88}, {0, -16});
    // Starts without a sprite; SetLevelImage sets it once today's level is known.
    button.levelImage =
        Engine::Ref<Engine::Image>(&SpriteImage(picture, std::shared_ptr<Engine::Sprite>(), Engine::Color::white()));
    auto& day = Label(done, "Day", {}, {}, UiStyle::CaptionSize, UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(day.gameObject()->rectTransform, TextAnchor::UpperLeft, {56, 40}, {6, -6});
    button.dayLabels.push_back(Engine::Ref<Engine::Text>(&day));
    auto& check = Element(done, "Done", {}, {});
    RectAnchors::Pin(check.rectTransform, TextAnchor::UpperRight, {40, 40}, {-8, -8});
    button.dailyDoneImages.push_back(
        Engine::Ref<Engine::Image>(&SpriteImage(check, Art::UiSpriteNames::IconCheck, UiStyle::Success)));
    button.dailyCompletedGroup = Engine::Ref<Engine::GameObject>(&done);
    // Hidden until SetLevelImage finds the level completed.
    done.SetActive(false);
}

}  // namespace Quintara::MenuBar
