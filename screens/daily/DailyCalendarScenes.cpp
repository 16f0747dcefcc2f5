#include "screens/daily/DailyCalendarScenes.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "presentation/localization/DateTimeLocalization.h"
#include "presentation/timeline/MoveToTargetExtensionClip.h"
#include "presentation/timeline/MoveToTargetExtensionTrack.h"
#include "screens/daily/CalendarDailyInfo.h"
#include "screens/daily/CalendarDayGraphics.h"
#include "screens/daily/CalendarGraphics.h"
#include "screens/daily/CalendarRules.h"
#include "screens/daily/HeaderGraphics.h"
#include "screens/daily/MonthProgressionGraphics.h"
#include "screens/daily/MonthSelectorGraphics.h"
#include "screens/daily/PopupPastDailyTipGraphics.h"
#include "screens/daily/PopupPlayPastDaily.h"
#include "screens/levelselect/SceneParts.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Daily {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace ScreenParts;

namespace {

constexpr float kWidth = 1080 - 2 * UiStyle::ScreenMargin;  // 1016
constexpr float kCell = 128;
constexpr float kCellGap = 8;
constexpr float kHeaderTop = UiStyle::ScreenMargin, kHeaderHeight = 176;
constexpr float kSelectorTop = 224, kSelectorHeight = 152;
constexpr float kProgressTop = 392, kProgressHeight = 184;
constexpr float kWeekdaysTop = 588, kWeekdaysHeight = 44;
constexpr float kGridTop = 640;
constexpr float kPanelTop =
    kGridTop + DailyCalendarScenes::Weeks * kCell + (DailyCalendarScenes::Weeks - 1) * kCellGap + 24;
constexpr float kPanelHeight = 1920 - UiStyle::ScreenMargin - kPanelTop;
constexpr float kBarWidth = 720, kBarHeight = 48;

// Anchored to the top centre of its parent, `y` below the top.
Engine::GameObject& TopElement(Engine::GameObject& parent, const std::string& name, float y, Engine::Vector2 size) {
    auto& object = Element(parent, name, {0, -y}, size);
    object.rectTransform.anchorMin = {0.5f, 1};
    object.rectTransform.anchorMax = {0.5f, 1};
    object.rectTransform.pivot = {0.5f, 1};
    return object;
}

// The day cell's look per state: which of its parts show.
void ShowParts(Engine::GameObject& cell, bool unlocked, bool locked, bool blank, bool visible) {
    if (auto* part = cell.FindChild("UnlockedButton")) part->SetActive(unlocked);
    if (auto* part = cell.FindChild("LockedButton")) part->SetActive(locked);
    if (auto* part = cell.FindChild("Blank")) part->SetActive(blank);
    if (auto* part = cell.FindChild("Content")) part->SetActive(visible);
}

std::shared_ptr<const Engine::AnimatorController> DayCellAnimator() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        auto state = [&c](const char* name, bool unlocked, bool locked, bool blank, bool visible) {
            c->AddTrigger(name);
            Engine::AnimationClip clip;
            clip.name = name;
            clip.length = 0.1f;
            clip.sample = [=](Engine::GameObject& cell, float) { ShowParts(cell, unlocked, locked, blank, visible); };
            c->AddState(name, clip);
        };
        state("Inactive", false, false, false, false);  // the default: nothing until a month is drawn
        state("Locked", false, true, false, true);
        state("Unlocked", true, false, false, true);
        state("OtherMonth", false, false, false, false);
        state("Unavailable", false, false, true, true);
        for (const char* name : {"Inactive", "Locked", "Unlocked", "OtherMonth", "Unavailable"})
            c->AddTransition("", name).When(name);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// A medal's animator: "Unlocked" swaps the greyed sprite for the earned one.
std::shared_ptr<const Engine::AnimatorController> MedalAnimator(std::string_view locked, std::string_view unlocked) {
    auto c = std::make_shared<Engine::AnimatorController>();
    c->AddBool(MonthProgressionGraphics::UnlockedParameter);
    auto sprite = [](std::string name, std::string_view spriteName) {
        Engine::AnimationClip clip;
        clip.name = name;
        clip.length = 0.1f;
        auto image = Art::UiSprites::Get(spriteName);
        clip.sample = [image](Engine::GameObject& medal, float) {
            if (auto* picture = medal.GetComponent<Engine::Image>()) picture->sprite = image;
        };
        return clip;
    };
    c->AddState("Locked", sprite("Locked", locked));
    c->AddState("Unlocked", sprite("Unlocked", unlocked));
    c->AddTransition("Locked", "Unlocked").When(MonthProgressionGraphics::UnlockedParameter, true);
    c->AddTransition("Unlocked", "Locked").When(MonthProgressionGraphics::UnlockedParameter, false);
    return c;
}

// The flight of a medal just earned: the big medal from the middle of the screen to its place.
std::shared_ptr<Engine::TimelineAsset> MedalFlight(Engine::TimelineDirector& director, Engine::GameObject& bigMedal) {
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    timeline->name = "MedalMilestone";
    auto& track = timeline->AddTrack<Timeline::MoveToTargetExtensionTrack>("MedalFlight");
    auto move = std::make_shared<Timeline::MoveToTargetExtensionClip>();
    move->ApplySizeDelta = true;
    move->ConvertInitialPosition = true;
    move->TargetPosition.exposedName = "MedalTarget";
    track.AddClip(move, 0.3, 0.9, MonthProgressionGraphics::moveToTargetClipName);
    timeline->fixedDuration = 1.4;
    director.SetGenericBinding(&track, &bigMedal);
    return timeline;
}

void BuildDayCell(Engine::GameObject& grid, CalendarGraphics& calendar, int index) {
    const int column = index % CalendarRules::DaysInWeek, row = index / CalendarRules::DaysInWeek;
    const float step = kCell + kCellGap;
    auto& root = Element(grid, "Day" + std::to_string(index), {(column - 3) * step, -row * step}, {kCell, kCell});
    root.rectTransform.anchorMin = root.rectTransform.anchorMax = {0.5f, 1};
    root.rectTransform.pivot = {0.5f, 1};
    auto* day = root.AddComponent<CalendarDayGraphics>();

    auto& unlocked = SpriteButton(root, "UnlockedButton", {0, 0}, {kCell, kCell}, UiStyle::Board);
    unlocked.gameObject()->GetComponent<Engine::Image>()->sprite = Art::UiSprites::Get(UiSpriteNames::Chip);
    day->unlockedDayButton = Engine::Ref<Engine::Button>(&unlocked);
    auto& locked = SpriteButton(root, "LockedButton", {0, 0}, {kCell, kCell}, UiStyle::Locked);
    locked.gameObject()->GetComponent<Engine::Image>()->sprite = Art::UiSprites::Get(UiSpriteNames::Chip);
    SpriteImage(Element(*locked.gameObject(), "Lock", {kCell / 2 - 30, -kCell / 2 + 34}, {40, 40}),
                UiSpriteNames::IconLock, UiStyle::LockedInk);
    day->lockedDayButton = Engine::Ref<Engine::Button>(&locked);
    auto& blank = Element(root, "Blank", {0, 0}, {kCell, kCell});
    auto& blankImage = SpriteImage(blank, UiSpriteNames::Chip, UiStyle::Disabled);
    blankImage.color.a = 0.5f;

    // The number, the solved picture and the pause mark, above the buttons and not catching touches.
    auto& content = Element(root, "Content", {0, 6}, {kCell, kCell});
    auto& picture = Element(content, "Picture", {0, -12}, {kCell - 48, kCell - 56});
    auto& pictureImage = SpriteImage(picture, UiSpriteNames::IconCheck, Engine::Color::white());
    pictureImage.preserveAspect = true;
    day->dayImage = Engine::Ref<Engine::Image>(&pictureImage);
    auto& number = Label(content, "DayNumber", {0, 0}, {kCell - 24, 64}, UiStyle::CounterSize, UiStyle::Ink, true);
    day->dayNumber = Engine::Ref<Engine::Text>(&number);
    day->numberOffsetWithPicture = {0, kCell / 2 - 28};
    day->numberHeightWithPicture = 36;
    day->numberFontSizeWithPicture = UiStyle::CaptionSize;
    auto& pause = Element(content, "Paused", {kCell / 2 - 26, kCell / 2 - 26}, {56, 56});
    SpriteImage(pause, UiSpriteNames::Chip, UiStyle::Accent);
    SpriteImage(Element(pause, "Icon", {0, 2}, {32, 32}), UiSpriteNames::IconPause, UiStyle::OnColour);
    day->pauseIcon = Engine::Ref<Engine::GameObject>(&pause);

    auto* animator = root.AddComponent<Engine::Animator>();
    animator->SetController(DayCellAnimator());
    day->animator = Engine::Ref<Engine::Animator>(animator);
    ShowParts(root, false, false, false, false);
    calendar.days.emplace_back(day);
}

void BuildHeader(Engine::GameObject& content, CalendarGraphics& calendar) {
    auto& header = TopElement(content, "Header", kHeaderTop, {kWidth, kHeaderHeight});
    SpriteImage(header, UiSpriteNames::Panel, UiStyle::Board);
    auto& back = IconButton(header, "BackButton", {-kWidth / 2 + 108, 6}, UiSpriteNames::IconArrowLeft,
                            UiStyle::Secondary, UiStyle::Ink);
    Engine::Ref<CalendarGraphics> ref(&calendar);
    back.onClick.AddPermanentListener([ref] {
        if (ref) ref->GoToMap();
    });
    Localized(Label(header, "Title", {-40, 6}, {520, 96}, UiStyle::TitleSize, UiStyle::Ink, true),
              "DailyCalendarTitleLocaleKey");
    // The completed levels, a gold chip on the right.
    auto& counter = Element(header, "Completed", {kWidth / 2 - 150, 6}, {240, 128});
    auto* graphics = counter.AddComponent<HeaderGraphics>();
    Localized(Label(counter, "Caption", {0, 34}, {240, 44}, UiStyle::CaptionSize, UiStyle::InkSoft, false),
              "DailyCalendarCompletedLocaleKey");
    auto& chip = Element(counter, "Chip", {0, -22}, {240, 72});
    SpriteImage(chip, UiSpriteNames::Chip, UiStyle::Gold);
    graphics->levelsCompletedHolderText =
        Engine::Ref<Engine::Text>(&Label(chip, "Count", {0, 2}, {220, 60}, UiStyle::CounterSize, UiStyle::Ink, true));
}

void BuildMonthSelector(Engine::GameObject& content) {
    auto& row = TopElement(content, "MonthSelector", kSelectorTop, {kWidth, kSelectorHeight});
    auto* selector = row.AddComponent<MonthSelectorGraphics>();
    auto& left = IconButton(row, "PreviousMonth", {-kWidth / 2 + 76, 0}, UiSpriteNames::IconArrowLeft, UiStyle::Accent,
                            UiStyle::OnColour);
    auto& right = IconButton(row, "NextMonth", {kWidth / 2 - 76, 0}, UiSpriteNames::IconArrowRight, UiStyle::Accent,
                             UiStyle::OnColour);
    selector->changeMonthButtonLeft = Engine::Ref<Engine::Button>(&left);
    selector->changeMonthButtonRight = Engine::Ref<Engine::Button>(&right);
    auto& plate = Element(row, "Plate", {0, 0}, {620, 120});
    SpriteImage(plate, UiSpriteNames::Chip, UiStyle::Board);
    selector->currentMonthYearText =
        Engine::Ref<Engine::Text>(&Label(plate, "Month", {0, 4}, {580, 96}, UiStyle::HeadingSize, UiStyle::Ink, true));
}

Engine::Animator& Medal(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                        std::string_view locked, std::string_view unlocked) {
    auto& medal = Element(parent, name, position, {96, 96});
    SpriteImage(medal, locked, Engine::Color::white());
    auto* animator = medal.AddComponent<Engine::Animator>();
    animator->SetController(MedalAnimator(locked, unlocked));
    return *animator;
}

void BuildMonthProgress(Engine::GameObject& content, Engine::GameObject& overlay) {
    auto& panel = TopElement(content, "MonthProgress", kProgressTop, {kWidth, kProgressHeight});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    auto* progress = panel.AddComponent<MonthProgressionGraphics>();
    auto& caption =
        Label(panel, "Caption", {-kWidth / 2 + 328, 46}, {560, 52}, UiStyle::CaptionSize, UiStyle::InkSoft, false);
    caption.alignment = Engine::TextAnchor::MiddleLeft;
    Localized(caption, "DailyMonthProgressTitleLocaleKey");
    progress->progressText = Engine::Ref<Engine::Text>(
        &Label(panel, "Days", {kWidth / 2 - 120, 46}, {180, 52}, UiStyle::CounterSize, UiStyle::Ink, true));

    // The bar: a grey track and a green fill, the medals on it, the crown at its end.
    const float barX = -60, barY = -28;
    auto& track = Element(panel, "Bar", {barX, barY}, {kBarWidth, kBarHeight});
    auto& trackImage = SpriteImage(track, UiSpriteNames::Chip, UiStyle::GridLine);
    progress->progressBarBG = Engine::Ref<Engine::Image>(&trackImage);
    auto& fill = Element(track, "Fill", {0, 0}, {kBarWidth, kBarHeight});
    auto* fillImage = fill.AddComponent<Engine::Image>();
    fillImage->color = UiStyle::Success;
    fillImage->type = Engine::Image::Type::Filled;
    fillImage->raycastTarget = false;
    fillImage->SetFillAmount(0);
    progress->progressBarFill = Engine::Ref<Engine::Image>(fillImage);
    progress->progressBarAnimationFlickColor = Engine::Color::white();

    // The medal group sits at the 14-day mark of the bar, counted from its left end.
    auto& pivot = Element(track, "Medals", {0, 0}, {0, 0});
    pivot.rectTransform.anchorMin = pivot.rectTransform.anchorMax = {0, 0.5f};
    progress->medalsPositionPivot = Engine::Ref<Engine::GameObject>(&pivot);
    const float week = kBarWidth / 30.0f * 7;
    progress->bronzeMedal = Engine::Ref<Engine::Animator>(
        &Medal(pivot, "Bronze", {-week, 0}, UiSpriteNames::MedalBronzeLocked, UiSpriteNames::MedalBronze));
    progress->silverMedal = Engine::Ref<Engine::Animator>(
        &Medal(pivot, "Silver", {0, 0}, UiSpriteNames::MedalSilverLocked, UiSpriteNames::MedalSilver));
    progress->goldMedal = Engine::Ref<Engine::Animator>(
        &Medal(pivot, "Gold", {week, 0}, UiSpriteNames::MedalGoldLocked, UiSpriteNames::MedalGold));
    progress->crownAnimator = Engine::Ref<Engine::Animator>(
        &Medal(panel, "Crown", {barX + kBarWidth / 2 + 96, barY}, UiSpriteNames::CrownEmpty, UiSpriteNames::Crown));
    if (auto* crown = panel.FindChild("Crown")) crown->rectTransform.sizeDelta = {112, 112};
    progress->bronzeMedalSprite = Art::UiSprites::Get(UiSpriteNames::MedalBronze);
    progress->silverMedalSprite = Art::UiSprites::Get(UiSpriteNames::MedalSilver);
    progress->goldMedalSprite = Art::UiSprites::Get(UiSpriteNames::MedalGold);
    progress->crownSprite = Art::UiSprites::Get(UiSpriteNames::Crown);

    // The big medal of an unlock flies over everything.
    auto& big = Element(overlay, "BigMedal", {0, 0}, {360, 360});
    auto& bigImage = SpriteImage(big, UiSpriteNames::MedalGold, Engine::Color::white());
    bigImage.preserveAspect = true;
    big.SetActive(false);
    progress->bigAnimationMedal = Engine::Ref<Engine::Image>(&bigImage);
    auto* medalDirector = panel.AddComponent<Engine::TimelineDirector>();
    medalDirector->playableAsset = MedalFlight(*medalDirector, big);
    progress->medalMilestoneDirector = Engine::Ref<Engine::TimelineDirector>(medalDirector);
    auto& crownHost = Element(panel, "CrownMilestone", {0, 0}, {0, 0});
    auto* crownDirector = crownHost.AddComponent<Engine::TimelineDirector>();
    crownDirector->playableAsset = MedalFlight(*crownDirector, big);
    progress->crownMilestoneDirector = Engine::Ref<Engine::TimelineDirector>(crownDirector);
}

void BuildWeekdays(Engine::GameObject& content) {
    auto& row = TopElement(content, "Weekdays", kWeekdaysTop, {kWidth, kWeekdaysHeight});
    const float step = kCell + kCellGap;
    for (int d = 0; d < CalendarRules::DaysInWeek; ++d) {
        auto& label = Label(row, "Weekday" + std::to_string(d), {(d - 3) * step, 0}, {kCell, kWeekdaysHeight},
                            UiStyle::CaptionSize, d == 0 ? UiStyle::Danger : UiStyle::InkSoft, true);
        Localized(label, DailyLevel::DateTimeLocalization::DayOfWeekShort[d]);
    }
}

Engine::Button& PanelButton(Engine::GameObject& parent, const std::string& name, Engine::Color color,
                            std::string_view glyph, const std::string& key, Engine::Text** labelOut = nullptr) {
    auto& button = SpriteButton(parent, name, {kWidth / 2 - 48 - 200, -kPanelHeight / 2 + 48 + 70}, {400, 140}, color);
    SpriteImage(Element(*button.gameObject(), "Icon", {-110, kFaceLift}, {80, 80}), glyph,
                glyph == UiSpriteNames::Coin ? Engine::Color::white() : UiStyle::OnColour);
    auto& label =
        Label(*button.gameObject(), "Label", {40, kFaceLift}, {220, 96}, UiStyle::ButtonSize, UiStyle::OnColour, true);
    if (!key.empty()) Localized(label, key);
    if (labelOut) *labelOut = &label;
    button.gameObject()->SetActive(false);
    return button;
}

void BuildDayPanel(Engine::GameObject& content, CalendarGraphics& calendar) {
    auto& panel = TopElement(content, "DayPanel", kPanelTop, {kWidth, kPanelHeight});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    auto* info = panel.AddComponent<CalendarDailyInfo>();
    calendar.dailyInfo = Engine::Ref<CalendarDailyInfo>(info);
    info->CompletedLevelTimerColor = UiStyle::Ink;
    info->UnknownLevelTimerColor = UiStyle::InkSoft;

    const float pictureSize = 280;
    const Engine::Vector2 picturePlace{-kWidth / 2 + 48 + pictureSize / 2, 6};
    auto& resolution = Element(panel, "Resolution", picturePlace, {pictureSize, pictureSize});
    auto& resolutionImage = SpriteImage(resolution, UiSpriteNames::IconCheck, Engine::Color::white());
    resolutionImage.preserveAspect = true;
    info->ResolutionImage = Engine::Ref<Engine::Image>(&resolutionImage);
    auto& unknown = Element(panel, "Unknown", picturePlace, {pictureSize, pictureSize});
    info->UnknownResolutionImage =
        Engine::Ref<Engine::Image>(&SpriteImage(unknown, UiSpriteNames::Chip, UiStyle::Background));
    SpriteImage(Element(unknown, "Glyph", {0, 4}, {120, 120}), UiSpriteNames::IconHelp, UiStyle::Accent);
    auto& locked = Element(panel, "Locked", picturePlace, {pictureSize, pictureSize});
    info->LockedResolutionImage =
        Engine::Ref<Engine::Image>(&SpriteImage(locked, UiSpriteNames::Chip, UiStyle::Locked));
    SpriteImage(Element(locked, "Glyph", {0, 4}, {120, 120}), UiSpriteNames::IconLock, UiStyle::LockedInk);

    const float textX = picturePlace.x + pictureSize / 2 + 32, textWidth = kWidth / 2 - 48 - textX;
    auto left = [&](Engine::Text& text) -> Engine::Text& {
        text.alignment = Engine::TextAnchor::MiddleLeft;
        return text;
    };
    const float textCentre = textX + textWidth / 2;
    info->Name = Engine::Ref<Engine::Text>(&left(Label(panel, "Name", {textCentre, kPanelHeight / 2 - 72},
                                                       {textWidth, 64}, UiStyle::HeadingSize, UiStyle::Ink, true)));
    info->ResolutionText =
        Engine::Ref<Engine::Text>(&left(Label(panel, "LevelName", {textCentre, kPanelHeight / 2 - 130}, {textWidth, 52},
                                              UiStyle::BodySize, UiStyle::InkSoft, false)));
    const float detailsY = kPanelHeight / 2 - 188;
    auto& sizeChip = Element(panel, "SizeChip", {textX + 70, detailsY}, {140, 56});
    SpriteImage(sizeChip, UiSpriteNames::Chip, UiStyle::Background);
    info->Size = Engine::Ref<Engine::Text>(
        &Label(sizeChip, "Size", {0, 2}, {128, 48}, UiStyle::CaptionSize, UiStyle::Ink, true));
    auto& timer = Element(panel, "TimerIcon", {textX + 180, detailsY}, {48, 48});
    info->TimerIcon = Engine::Ref<Engine::Image>(&SpriteImage(timer, UiSpriteNames::IconTimer, UiStyle::InkSoft));
    info->TimeSpent = Engine::Ref<Engine::Text>(&left(
        Label(panel, "TimeSpent", {textX + 276, detailsY}, {130, 52}, UiStyle::CounterSize, UiStyle::InkSoft, true)));
    auto& pause = Element(panel, "PauseIcon", {textX + 384, detailsY}, {56, 56});
    info->PauseIcon = Engine::Ref<Engine::Image>(&SpriteImage(pause, UiSpriteNames::Chip, UiStyle::Accent));
    SpriteImage(Element(pause, "Icon", {0, 2}, {32, 32}), UiSpriteNames::IconPause, UiStyle::OnColour);
    pause.SetActive(false);

    info->PlayButton = Engine::Ref<Engine::Button>(
        &PanelButton(panel, "PlayButton", UiStyle::Primary, UiSpriteNames::IconPlay, "DailyInfoPlayLocaleKey"));
    Engine::Text* price = nullptr;
    info->PlayButtonWthSC = Engine::Ref<Engine::Button>(
        &PanelButton(panel, "PlayButtonWithSC", UiStyle::Primary, UiSpriteNames::Coin, "", &price));
    info->playButtonWthSCLabel = Engine::Ref<Engine::Text>(price);
    info->PlayButtonWthAd = Engine::Ref<Engine::Button>(
        &PanelButton(panel, "PlayButtonWithAd", UiStyle::Accent, UiSpriteNames::IconVideo, "DailyInfoWatchLocaleKey"));
}

void BuildNoInternet(Engine::GameObject& content, CalendarGraphics& calendar) {
    auto& panel = Element(content, "CheckInternetConnection", {0, -300}, {920, 560});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    Localized(Label(panel, "Title", {0, 160}, {800, 110}, UiStyle::TitleSize, UiStyle::Ink, true),
              "DailyCalendarNoInternetTitleLocaleKey");
    Localized(Label(panel, "Message", {0, -40}, {780, 240}, UiStyle::BodySize, UiStyle::InkSoft, false),
              "DailyCalendarNoInternetMessageLocaleKey");
    panel.SetActive(false);
    calendar.checkInternetConnectionParent = Engine::Ref<Engine::GameObject>(&panel);
    auto& loading = Element(content, "Loading", {0, -300}, {800, 120});
    Localized(Label(loading, "Label", {0, 0}, {800, 120}, UiStyle::HeadingSize, UiStyle::InkSoft, true),
              "DailyCalendarLoadingLocaleKey");
    loading.SetActive(false);
    calendar.loadingIndicatorParent = Engine::Ref<Engine::GameObject>(&loading);
}

void BuildCalendar(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(SceneNames::DailyLevelSelect);
    root->AddComponent<Engine::Canvas>();
    auto& backdrop = Element(*root, "Background", {0, 0}, {0, 0});
    Stretch(backdrop);
    auto* background = backdrop.AddComponent<Engine::Image>();
    background->color = UiStyle::Background;
    background->raycastTarget = false;

    // The behaviours wake once their references are set.
    auto& content = Element(*root, "DailyLevelSelect", {0, 0}, {0, 0});
    Stretch(content);
    content.SetActive(false);
    auto* calendar = content.AddComponent<CalendarGraphics>();
    BuildHeader(content, *calendar);
    BuildMonthSelector(content);
    auto& overlay = Element(*root, "Overlay", {0, 0}, {0, 0});
    Stretch(overlay);
    BuildMonthProgress(content, overlay);
    BuildWeekdays(content);
    auto& grid = TopElement(content, "Days", kGridTop, {kWidth, 6 * kCell + 5 * kCellGap});
    for (int i = 0; i < DailyCalendarScenes::Weeks * CalendarRules::DaysInWeek; ++i) BuildDayCell(grid, *calendar, i);
    auto& selector = Element(grid, "DaySelector", {0, 0}, {kCell + 20, kCell + 20});
    selector.rectTransform.anchorMin = selector.rectTransform.anchorMax = {0.5f, 1};
    selector.rectTransform.pivot = {0.5f, 1};
    // The ring's size is the cell's and a margin: its pivot keeps it centred on the cell's top.
    selector.rectTransform.pivot = {0.5f, 1 - 10 / (kCell + 20)};
    SpriteImage(selector, UiSpriteNames::DaySelector, UiStyle::Accent);
    selector.SetActive(false);
    calendar->daySelector = Engine::Ref<Engine::GameObject>(&selector);
    BuildDayPanel(content, *calendar);
    BuildNoInternet(content, *calendar);
    // Above everything else of the screen.
    overlay.SetSiblingIndex(static_cast<int>(root->children().size()) - 1);
    content.SetActive(true);
}

void BuildPlayPastDaily(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPlayPastDaily);
    auto* popup = root->AddComponent<PopupPlayPastDaily>();
    auto& panel =
        Popups::PopupKit::Card(*root, *popup, AssetBundleNames::PopupPlayPastDaily, SceneNames::PopupPlayPastDaily);
    const float height = 1080;
    panel.rectTransform.sizeDelta = {Popups::PopupKit::kPopupWidth, height};
    const float top = height / 2;
    popup->closeButton = Engine::Ref<Engine::Button>(
        &IconButton(panel, "CloseButton", {Popups::PopupKit::kPopupWidth / 2 - 112, top - 104},
                    UiSpriteNames::IconCross, UiStyle::Secondary, UiStyle::Ink));
    auto& badge = Element(panel, "Calendar", {0, top - 150}, {160, 160});
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Accent);
    SpriteImage(Element(badge, "Glyph", {0, 6}, {104, 104}), UiSpriteNames::IconCalendar, UiStyle::OnColour);
    popup->headerText = Engine::Ref<Engine::Text>(
        &Label(panel, "Date", {0, top - 300}, {760, 96}, UiStyle::TitleSize, UiStyle::Ink, true));
    Localized(Label(panel, "Message", {0, top - 430}, {780, 140}, UiStyle::BodySize, UiStyle::InkSoft, false),
              "PopupPlayPastDailyMessageLocaleKey");
    auto& buy = SpriteButton(panel, "BuyButton", {0, top - 610}, Popups::PopupKit::kPopupButton, UiStyle::Primary);
    popup->buyDailyButton = Engine::Ref<Engine::Button>(&buy);
    SpriteImage(Element(*buy.gameObject(), "Coin", {-90, kFaceLift}, {88, 88}), UiSpriteNames::Coin,
                Engine::Color::white());
    auto& amount =
        Label(*buy.gameObject(), "Price", {50, kFaceLift}, {200, 100}, UiStyle::ButtonSize, UiStyle::OnColour, true);
    amount.alignment = Engine::TextAnchor::MiddleLeft;
    popup->buyDailyAmountText = Engine::Ref<Engine::Text>(&amount);
    Localized(Label(panel, "VipHint", {0, top - 760}, {780, 60}, UiStyle::CaptionSize, UiStyle::InkSoft, false),
              "PopupPlayPastDailyVipHintLocaleKey");
    auto& vip = SpriteButton(panel, "BecomeVipButton", {0, top - 890}, Popups::PopupKit::kPopupButton, UiStyle::Gold);
    Localized(Label(*vip.gameObject(), "Label", {0, kFaceLift}, {536, 112}, UiStyle::ButtonSize, UiStyle::Ink, true),
              "PopupPlayPastDailyVipLocaleKey");
    popup->becomeAVipButton = Engine::Ref<Engine::Button>(&vip);
}

void BuildPastDailyTip(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPastDailyTip);
    auto* popup = root->AddComponent<PopupPastDailyTipGraphics>();
    auto& panel =
        Popups::PopupKit::Card(*root, *popup, AssetBundleNames::PopupPastDailyTip, SceneNames::PopupPastDailyTip);
    const float height = 860;
    panel.rectTransform.sizeDelta = {Popups::PopupKit::kPopupWidth, height};
    const float top = height / 2;
    auto& badge = Element(panel, "Calendar", {0, top - 150}, {160, 160});
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Accent);
    SpriteImage(Element(badge, "Glyph", {0, 6}, {104, 104}), UiSpriteNames::IconCalendar, UiStyle::OnColour);
    Localized(Label(panel, "Title", {0, top - 300}, {780, 96}, UiStyle::TitleSize, UiStyle::Ink, true),
              "PopupPastDailyTipTitleLocaleKey");
    Localized(Label(panel, "Message", {0, top - 460}, {780, 180}, UiStyle::BodySize, UiStyle::InkSoft, false),
              "PopupPastDailyTipMessageLocaleKey");
    auto& ok = SpriteButton(panel, "OkButton", {0, -top + 140}, Popups::PopupKit::kPopupButton, UiStyle::Primary);
    Localized(
        Label(*ok.gameObject(), "Label", {0, kFaceLift}, {536, 112}, UiStyle::ButtonSize, UiStyle::OnColour, true),
        "PopupPastDailyTipOkLocaleKey");
    popup->okButton = Engine::Ref<Engine::Button>(&ok);
}

}  // namespace

void DailyCalendarScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::DailyLevelSelect, SceneNames::DailyLevelSelect,
                                        &BuildCalendar);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPlayPastDaily, SceneNames::PopupPlayPastDaily,
                                        &BuildPlayPastDaily);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPastDailyTip, SceneNames::PopupPastDailyTip,
                                        &BuildPastDailyTip);
}

}  // namespace Quintara::Daily
