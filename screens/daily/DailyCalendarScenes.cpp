/*
 * Builds the object trees of the daily calendar screen and its two past-day popups in code, and
 * registers a builder for each with the scene manager. BuildCalendar makes the screen: it adds the
 * behaviours to an inactive content object, lets one Build function per band create the widgets
 * and store references to them in those behaviours, and activates the content last. The parts are
 * tied by more than references: the cell animator finds a cell's children by name, layout groups
 * place children in the order they are created, and the calendar's list of days follows the grid's
 * order. The popup builders hang their widgets on a shared card, with distances counted from its
 * top or foot.
 */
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
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "presentation/timeline/MoveToTargetExtensionClip.h"
#include "presentation/timeline/MoveToTargetExtensionTrack.h"
#include "presentation/views/ScreenKit.h"
#include "screens/daily/CalendarDailyInfo.h"
#include "screens/daily/CalendarDayGraphics.h"
#include "screens/daily/CalendarGraphics.h"
#include "screens/daily/CalendarRules.h"
#include "screens/daily/HeaderGraphics.h"
#include "screens/daily/MonthProgressionGraphics.h"
#include "screens/daily/MonthSelectorGraphics.h"
#include "screens/daily/PopupPastDailyTipGraphics.h"
#include "screens/daily/PopupPlayPastDaily.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Daily {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

// Lengths here are in units of the reference canvas, not in screen pixels.
constexpr float kMargin = UiStyle::ScreenMargin;
constexpr float kWidth = UiStyle::CanvasWidth - 2 * kMargin;  // a band's width on the reference canvas
constexpr float kCell = 128;
constexpr float kCellGap = 8;
// The screen's bands from the top, each across the screen less its margins; the day panel takes
// what is left down to the bottom margin.
constexpr float kHeaderTop = kMargin, kHeaderHeight = UiStyle::TopBarHeight;
// The tops from here to the grid are fixed numbers, so a band that grows runs into the next one
// unless the tops below it are moved too. The progress band ends at 392 + 184 = 576, 12 above the
// weekdays, and these end at 588 + 44 = 632, 8 above the grid.
constexpr float kSelectorTop = 224, kSelectorHeight = UiStyle::IconButtonSize;
constexpr float kProgressTop = 392, kProgressHeight = 184;
constexpr float kWeekdaysTop = 588, kWeekdaysHeight = 44;
constexpr float kGridTop = 640;
// One gap fewer than there are weeks. Six weeks, for instance, would take 6 * 128 + 5 * 8 = 808.
// The day panel's top is derived from this height, so another number of weeks moves the panel by
// itself.
constexpr float kGridHeight = DailyCalendarScenes::Weeks * kCell + (DailyCalendarScenes::Weeks - 1) * kCellGap;
constexpr float kPanelTop = kGridTop + kGridHeight + 24;
constexpr float kBarWidth = 720, kBarHeight = 48;

// A band across the content, `height` high, `top` below its top.
Engine::GameObject& Band(Engine::GameObject& content, const std::string& name, float top, float height) {
    // Created without a position or size, because FillWidth sets both from the margins, the height
    // and the top.
    auto& band = Element(content, name, {}, {});
    RectAnchors::FillWidth(band.rectTransform, TextAnchor::UpperCenter, height,
                           {.left = kMargin, .right = kMargin, .top = top});
    return band;
}

// The day cell's look per state: which of its parts show.
void ShowParts(Engine::GameObject& cell, bool unlocked, bool locked, bool blank, bool visible) {
    // The parts are found by the names BuildDayCell gives them, and one that is not found is
    // skipped without a word. Renaming a child there without changing it here leaves that part in
    // whatever state it was.
    if (auto* part = cell.FindChild("UnlockedButton")) part->SetActive(unlocked);
    if (auto* part = cell.FindChild("LockedButton")) part->SetActive(locked);
    if (auto* part = cell.FindChild("Blank")) part->SetActive(blank);
    if (auto* part = cell.FindChild("Content")) part->SetActive(visible);
}

// One controller serves the whole grid: the static is built on the first call and handed out
// afterwards. That works because the clips keep nothing about a particular cell; the cell to
// change is passed to the sample function. Each state has a trigger of the same name, so setting
// the trigger "Locked" leads to the state "Locked".
std::shared_ptr<const Engine::AnimatorController> DayCellAnimator() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        auto state = [&c](const char* name, bool unlocked, bool locked, bool blank, bool visible) {
            c->AddTrigger(name);
            Engine::AnimationClip clip;
            clip.name = name;
            clip.length = 0.1f;
            // The sample ignores the time it is given, so a look is switched at once and not
            // blended over the clip's length. The flags are captured by value, since they are
            // parameters of a call that has ended by the time the clip is sampled.
            clip.sample = [=](Engine::GameObject& cell, float) { ShowParts(cell, unlocked, locked, blank, visible); };
            c->AddState(name, clip);
        };
        state("Inactive", false, false, false, false);  // the default: nothing until a month is drawn
        state("Locked", false, true, false, true);
        state("Unlocked", true, false, false, true);
        // Draws the same as Inactive, with the four parts hidden, but remains a state of its own
        // with its own trigger.
        state("OtherMonth", false, false, false, false);
        state("Unavailable", false, false, true, true);
        for (const char* name : {"Inactive", "Locked", "Unlocked", "OtherMonth", "Unavailable"})
            c->AddTransition("", name).When(name);
        // The pointer is moved out only after the last use of the lambda above, which holds c by
        // reference. From here on the controller is const, as the cells share it.
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// A medal's animator: "Unlocked" swaps the greyed sprite for the earned one.
std::shared_ptr<const Engine::AnimatorController> MedalAnimator(std::string_view locked, std::string_view unlocked) {
    // Made anew for each medal, unlike the day cells' controller, because the two sprites are part
    // of the clips.
    auto c = std::make_shared<Engine::AnimatorController>();
    c->AddBool(MonthProgressionGraphics::UnlockedParameter);
    auto sprite = [](std::string name, std::string_view spriteName) {
        Engine::AnimationClip clip;
        clip.name = name;
        clip.length = 0.1f;
        // Looked up once while the clip is built and then captured, so that sampling merely
        // assigns the sprite. The image is sought on the animated object itself, which is why
        // Medal puts its picture and its animator on the same object.
        auto image = Art::UiSprites::Get(spriteName);
        clip.sample = [image](Engine::GameObject& medal, float) {
            if (auto* picture = medal.GetComponent<Engine::Image>()) picture->sprite = image;
        };
        return clip;
    };
    c->AddState("Locked", sprite("Locked", locked));
    c->AddState("Unlocked", sprite("Unlocked", unlocked));
    // A bool with a transition each way, not a trigger, so a medal can go back to grey when a
    // month with fewer completed days is shown.
    c->AddTransition("Locked", "Unlocked").When(MonthProgressionGraphics::UnlockedParameter, true);
    c->AddTransition("Unlocked", "Locked").When(MonthProgressionGraphics::UnlockedParameter, false);
    return c;
}

// The flight of a medal just earned: the big medal from the middle of the screen to its place.
std::shared_ptr<Engine::TimelineAsset> MedalFlight(Engine::TimelineDirector& director, Engine::GameObject& bigMedal) {
    // The timeline is returned, not attached: the caller must set it as the playableAsset of the
    // same director that is passed in. The director is needed here because the binding of the
    // track to the big medal is kept on it and not in the timeline.
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    timeline->name = "MedalMilestone";
    auto& track = timeline->AddTrack<Timeline::MoveToTargetExtensionTrack>("MedalFlight");
    auto move = std::make_shared<Timeline::MoveToTargetExtensionClip>();
    move->ApplySizeDelta = true;
    move->ConvertInitialPosition = true;
    // Only a name is set here, not an object. The place the medal flies to has to be supplied
    // under "MedalTarget" before the timeline plays, and it can differ from one flight to the
    // next.
    move->TargetPosition.exposedName = "MedalTarget";
    // The clip's name comes from the constant in MonthProgressionGraphics, so the two classes
    // cannot drift apart in its spelling.
    track.AddClip(move, 0.3, 0.9, MonthProgressionGraphics::moveToTargetClipName);
    // A fixed length, longer than the clip needs, so that the timeline does not end together with
    // the flight.
    timeline->fixedDuration = 1.4;
    director.SetGenericBinding(&track, &bigMedal);
    return timeline;
}

// A day's cell, which the grid places. Its pivot is its top centre, as the day selector's is: the
// selector takes the place of the cell it marks.
void BuildDayCell(Engine::GameObject& grid, CalendarGraphics& calendar, int index) {
    // The position is left empty as the grid's layout assigns it; the size equals the layout's
    // cellSize. The index appears in the object's name and must match the cell's place in
    // calendar.days.
    auto& root = Element(grid, "Day" + std::to_string(index), {}, {kCell, kCell});
    root.rectTransform.pivot = {0.5f, 1};
    auto* day = root.AddComponent<CalendarDayGraphics>();

    // The two buttons and the blank fill the cell; the state shows one of them.
    auto& unlocked = SpriteButton(root, "UnlockedButton", {}, {}, UiStyle::Board);
    Stretch(*unlocked.gameObject());
    unlocked.gameObject()->GetComponent<Engine::Image>()->sprite = Art::UiSprites::Get(UiSpriteNames::Chip);
    day->unlockedDayButton = Engine::Ref<Engine::Button>(&unlocked);
    auto& locked = SpriteButton(root, "LockedButton", {}, {}, UiStyle::Locked);
    Stretch(*locked.gameObject());
    locked.gameObject()->GetComponent<Engine::Image>()->sprite = Art::UiSprites::Get(UiSpriteNames::Chip);
    // A child of the locked button, not of the content, so it appears and disappears with that
    // button and ShowParts needs no flag for it.
    auto& lock = Element(*locked.gameObject(), "Lock", {}, {});
    RectAnchors::Pin(lock.rectTransform, TextAnchor::LowerRight, {40, 40}, {-10, 14});
    SpriteImage(lock, UiSpriteNames::IconLock, UiStyle::LockedInk);
    day->lockedDayButton = Engine::Ref<Engine::Button>(&locked);
    auto& blank = Stretched(root, "Blank");
    auto& blankImage = SpriteImage(blank, UiSpriteNames::Chip, UiStyle::Disabled);
    blankImage.color.a = 0.5f;

    // The number, the solved picture and the pause mark, above the buttons and not catching touches.
    auto& content = Element(root, "Content", {0, 6}, {kCell, kCell});
    auto& picture = Element(content, "Picture", {0, -12}, {kCell - 48, kCell - 56});
    auto& pictureImage = SpriteImage(picture, UiSpriteNames::IconCheck, Engine::Color::white());
    pictureImage.preserveAspect = true;
    day->dayImage = Engine::Ref<Engine::Image>(&pictureImage);
    auto& number = Label(content, "DayNumber", {}, {kCell - 24, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    day->dayNumber = Engine::Ref<Engine::Text>(&number);
    // The number's second layout, for a cell that also shows a picture: its centre moves 128 / 2 -
    // 28 = 36 above the middle, in a box 36 high instead of 64, with a smaller font. The picture's
    // own centre lies 12 below the middle to leave that room.
    day->numberOffsetWithPicture = {0, kCell / 2 - 28};
    day->numberHeightWithPicture = 36;
    day->numberFontSizeWithPicture = UiStyle::CaptionSize;
    // The pause mark over the top right corner.
    auto& pause = Element(content, "Paused", {}, {});
    RectAnchors::Pin(pause.rectTransform, TextAnchor::UpperRight, {56, 56}, {2, 2});
    SpriteImage(pause, UiSpriteNames::Chip, UiStyle::Accent);
    SpriteImage(Element(pause, "Icon", {0, 2}, {32, 32}), UiSpriteNames::IconPause, UiStyle::OnColour);
    day->pauseIcon = Engine::Ref<Engine::GameObject>(&pause);

    auto* animator = root.AddComponent<Engine::Animator>();
    animator->SetController(DayCellAnimator());
    day->animator = Engine::Ref<Engine::Animator>(animator);
    // Hides the parts at once, so the cell does not show its buttons before the animator first
    // samples a clip. It has to follow the creation of the children, which it finds by name.
    ShowParts(root, false, false, false, false);
    // Appending keeps days in the grid's order, so a day's cell is days[CellOfDay(day,
    // firstDayIndex)]: with first day index 3, the 1st is entry 1 + 3 - 1 = 3.
    calendar.days.emplace_back(day);
}

void BuildHeader(Engine::GameObject& content, CalendarGraphics& calendar) {
    // The back button at the left end, the title, and the completed levels at the right end; all
    // raised a little over the panel's lip.
    auto& header = Band(content, "Header", kHeaderTop, kHeaderHeight);
    SpriteImage(header, UiSpriteNames::Panel, UiStyle::Board);
    auto& back = IconButton(header, "BackButton", {}, UiSpriteNames::IconArrowLeft, UiStyle::Secondary, UiStyle::Ink);
    // The button's own size is passed back in, so pinning changes its anchor and offset but not
    // its size.
    RectAnchors::Pin(back.gameObject()->rectTransform, TextAnchor::MiddleLeft,
                     back.gameObject()->rectTransform.sizeDelta, {32, 6});
    // The listener captures a Ref and tests it before the call, so a click after the calendar is
    // gone does nothing. A captured plain reference would dangle in that case.
    Engine::Ref<CalendarGraphics> ref(&calendar);
    back.onClick.AddPermanentListener([ref] {
        if (ref) ref->GoToMap();
    });
    // Shifted 40 to the left of the middle, away from the completed counter, which is wider than
    // the back button's side needs.
    LocalizedLabel(header, "Title", "DailyCalendarTitleLocaleKey", {-40, 6}, {520, 96}, UiStyle::TitleSize,
                   UiStyle::Ink, Face::Bold);
    // The completed levels: the caption along the top, the count on a gold chip along the bottom.
    auto& counter = Element(header, "Completed", {}, {});
    RectAnchors::Pin(counter.rectTransform, TextAnchor::MiddleRight, {240, 128}, {-30, 6});
    auto* graphics = counter.AddComponent<HeaderGraphics>();
    auto& caption = LocalizedLabel(counter, "Caption", "DailyCalendarCompletedLocaleKey", {}, {}, UiStyle::CaptionSize,
                                   UiStyle::InkSoft);
    RectAnchors::FillWidth(caption.gameObject()->rectTransform, TextAnchor::UpperCenter, 44, {.top = 8});
    auto& chip = Element(counter, "Chip", {}, {});
    RectAnchors::FillWidth(chip.rectTransform, TextAnchor::LowerCenter, 72, {.bottom = 6});
    SpriteImage(chip, UiSpriteNames::Chip, UiStyle::Gold);
    // The count gets no text here; HeaderGraphics receives the label through this reference.
    graphics->levelsCompletedHolderText = Engine::Ref<Engine::Text>(
        &Label(chip, "Count", {0, 2}, {220, 60}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold));
}

void BuildMonthSelector(Engine::GameObject& content) {
    // Previous, the month's plate and next, side by side across the band; the plate takes the room
    // the arrows leave.
    constexpr float button = UiStyle::IconButtonSize, plateWidth = 620;
    auto& row = Band(content, "MonthSelector", kSelectorTop, kSelectorHeight);
    auto* selector = row.AddComponent<MonthSelectorGraphics>();
    // What the two arrows and the plate leave of the band is split into the two gaps between the
    // three of them. The plate and the arrows give their widths through RowWidth, which
    // childControlWidth makes the row apply.
    Row(row, (kWidth - 2 * button - plateWidth) / 2).childControlWidth = true;
    auto& left = IconButton(row, "PreviousMonth", {}, UiSpriteNames::IconArrowLeft, UiStyle::Accent, UiStyle::OnColour);
    RowWidth(*left.gameObject(), button);
    // Created between the two arrows because the row places its children in order of creation. Its
    // RowWidth call is the one that passes true, which lets it stretch.
    auto& plate = Element(row, "Plate", {}, {plateWidth, 120});
    RowWidth(plate, plateWidth, true);
    SpriteImage(plate, UiSpriteNames::Chip, UiStyle::Board);
    selector->currentMonthYearText = Engine::Ref<Engine::Text>(
        &Label(plate, "Month", {0, 4}, {580, 96}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold));
    auto& right = IconButton(row, "NextMonth", {}, UiSpriteNames::IconArrowRight, UiStyle::Accent, UiStyle::OnColour);
    RowWidth(*right.gameObject(), button);
    selector->changeMonthButtonLeft = Engine::Ref<Engine::Button>(&left);
    selector->changeMonthButtonRight = Engine::Ref<Engine::Button>(&right);
}

Engine::Animator& Medal(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                        std::string_view locked, std::string_view unlocked) {
    auto& medal = Element(parent, name, position, {96, 96});
    // Starts with the locked sprite, so the medal is already right before its animator runs.
    SpriteImage(medal, locked, Engine::Color::white());
    auto* animator = medal.AddComponent<Engine::Animator>();
    animator->SetController(MedalAnimator(locked, unlocked));
    return *animator;
}

// Needs the overlay as well as the content, because the big medal lives outside the content. The
// panel receives its MonthProgressionGraphics first, and the widgets are then stored in it one by
// one as they are made.
void BuildMonthProgress(Engine::GameObject& content, Engine::GameObject& overlay) {
    // The caption at the top left and the days done at the top right; under them the bar.
    auto& panel = Band(content, "MonthProgress", kProgressTop, kProgressHeight);
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    auto* progress = panel.AddComponent<MonthProgressionGraphics>();
    auto& caption = Label(panel, "Caption", {}, {}, UiStyle::CaptionSize, UiStyle::InkSoft);
    // Offsets count from the corner named, with y upwards: 48 to the right and 20 down from the
    // panel's top left. The days' label below uses the same 20, which puts both on one line.
    RectAnchors::Pin(caption.gameObject()->rectTransform, TextAnchor::UpperLeft, {560, 52}, {48, -20});
    caption.alignment = Engine::TextAnchor::MiddleLeft;
    Localized(caption, "DailyMonthProgressTitleLocaleKey");
    auto& days = Label(panel, "Days", {}, {}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(days.gameObject()->rectTransform, TextAnchor::UpperRight, {180, 52}, {-30, -20});
    progress->progressText = Engine::Ref<Engine::Text>(&days);

    // The bar and the crown at its end, side by side: a grey track and a green fill, the medals on it.
    constexpr float crown = 112;
    auto& barRow = Element(panel, "BarRow", {}, {});
    // The row has to hold the bar, a gap and the crown: 720 + 40 + 112 = 872. With the side
    // margins of 88 and 56 the panel must therefore be at least 1016 wide, which limits how far
    // kBarWidth can grow.
    RectAnchors::FillWidth(barRow.rectTransform, TextAnchor::LowerCenter, crown,
                           {.left = 88, .right = 56, .bottom = 8});
    Row(barRow, 40).childAlignment = TextAnchor::MiddleLeft;
    auto& track = Element(barRow, "Bar", {}, {kBarWidth, kBarHeight});
    auto& trackImage = SpriteImage(track, UiSpriteNames::Chip, UiStyle::GridLine);
    progress->progressBarBG = Engine::Ref<Engine::Image>(&trackImage);
    // Covers the whole track. Progress is shown through the fill amount and not by resizing, so
    // the object keeps the track's rectangle and starts empty at 0.
    auto& fill = Stretched(track, "Fill");
    auto* fillImage = fill.AddComponent<Engine::Image>();
    fillImage->color = UiStyle::Success;
    fillImage->type = Engine::Image::Type::Filled;
    fillImage->raycastTarget = false;
    fillImage->SetFillAmount(0);
    progress->progressBarFill = Engine::Ref<Engine::Image>(fillImage);
    progress->progressBarAnimationFlickColor = Engine::Color::white();

    // The medal group sits at the 14-day mark of the bar, counted from its left end.
    auto& pivot = Element(track, "Medals", {}, {});
    // A point without size at the bar's left end, half way up. Its x is worked out by
    // CalendarRules::MedalsPositionX: for a 30-day month 720 / 30 * 14 = 336. The group is a child
    // of the track created after the fill, so it is drawn over it.
    RectAnchors::Pin(pivot.rectTransform, TextAnchor::MiddleLeft, {});
    progress->medalsPositionPivot = Engine::Ref<Engine::GameObject>(&pivot);
    // Seven days of a 30-day month: 720 / 30 * 7 = 168. With the group at 336 the bronze medal
    // then stands at 168, day 7, and the gold one at 504, day 21. These distances are fixed, while
    // the group as a whole is placed by the month's length.
    const float week = kBarWidth / 30.0f * 7;
    progress->bronzeMedal = Engine::Ref<Engine::Animator>(
        &Medal(pivot, "Bronze", {-week, 0}, UiSpriteNames::MedalBronzeLocked, UiSpriteNames::MedalBronze));
    progress->silverMedal = Engine::Ref<Engine::Animator>(
        &Medal(pivot, "Silver", {0, 0}, UiSpriteNames::MedalSilverLocked, UiSpriteNames::MedalSilver));
    progress->goldMedal = Engine::Ref<Engine::Animator>(
        &Medal(pivot, "Gold", {week, 0}, UiSpriteNames::MedalGoldLocked, UiSpriteNames::MedalGold));
    // The crown reuses the medal's object and animator, including the same bool parameter, with
    // its own two sprites. Being a child of the row and not of the track, it comes after the bar,
    // and its size is raised from 96 to 112 afterwards.
    auto& crownAnimator = Medal(barRow, "Crown", {}, UiSpriteNames::CrownEmpty, UiSpriteNames::Crown);
    crownAnimator.gameObject()->rectTransform.sizeDelta = {crown, crown};
    progress->crownAnimator = Engine::Ref<Engine::Animator>(&crownAnimator);
    progress->bronzeMedalSprite = Art::UiSprites::Get(UiSpriteNames::MedalBronze);
    progress->silverMedalSprite = Art::UiSprites::Get(UiSpriteNames::MedalSilver);
    progress->goldMedalSprite = Art::UiSprites::Get(UiSpriteNames::MedalGold);
    progress->crownSprite = Art::UiSprites::Get(UiSpriteNames::Crown);

    // The big medal of an unlock flies over everything.
    auto& big = Element(overlay, "BigMedal", {}, {360, 360});
    auto& bigImage = SpriteImage(big, UiSpriteNames::MedalGold, Engine::Color::white());
    bigImage.preserveAspect = true;
    big.SetActive(false);
    progress->bigAnimationMedal = Engine::Ref<Engine::Image>(&bigImage);
    auto* medalDirector = panel.AddComponent<Engine::TimelineDirector>();
    // The director is passed to MedalFlight and then takes the timeline it returns, which keeps
    // the track alive that the binding refers to.
    medalDirector->playableAsset = MedalFlight(*medalDirector, big);
    progress->medalMilestoneDirector = Engine::Ref<Engine::TimelineDirector>(medalDirector);
    // The crown's director sits on an object of its own, as the panel already carries the medals'
    // one. Both timelines are bound to the same big medal, so playing the two at once would have
    // both moving one object.
    auto& crownHost = Element(panel, "CrownMilestone", {}, {});
    auto* crownDirector = crownHost.AddComponent<Engine::TimelineDirector>();
    crownDirector->playableAsset = MedalFlight(*crownDirector, big);
    progress->crownMilestoneDirector = Engine::Ref<Engine::TimelineDirector>(crownDirector);
}

void BuildWeekdays(Engine::GameObject& content) {
    // A name over each of the grid's columns.
    auto& row = Band(content, "Weekdays", kWeekdaysTop, kWeekdaysHeight);
    // The same cell width and gap as the grid: both come to 7 * 128 + 6 * 8 = 944 across, so the
    // names stand over their columns. A change to one has to be made to the other.
    Row(row, kCellGap);
    for (int d = 0; d < CalendarRules::DaysInWeek; ++d) {
        auto& label = Label(row, "Weekday" + std::to_string(d), {}, {kCell, kWeekdaysHeight}, UiStyle::CaptionSize,
                            d == 0 ? UiStyle::Danger : UiStyle::InkSoft, Face::Bold);
        // Column 0 is Sunday, as in CalendarRules::FirstWeekdayOfMonth, so the table must list its
        // keys from Sunday on.
        Localized(label, DailyLevel::DateTimeLocalization::DayOfWeekShort[d]);
    }
}

Engine::Button& PanelButton(Engine::GameObject& parent, const std::string& name, Engine::Color color,
                            std::string_view glyph, const std::string& key, Engine::Text** labelOut = nullptr) {
    // In the panel's bottom right corner; the panel shows one of its play buttons at a time.
    auto& button = SpriteButton(parent, name, {}, {}, color);
    RectAnchors::Pin(button.gameObject()->rectTransform, TextAnchor::LowerRight, {400, 140}, {-48, 48});
    SpriteImage(Element(*button.gameObject(), "Icon", {-110, UiStyle::ButtonFaceLift}, {80, 80}), glyph,
                glyph == UiSpriteNames::Coin ? Engine::Color::white() : UiStyle::OnColour);
    auto& label = Label(*button.gameObject(), "Label", {40, UiStyle::ButtonFaceLift}, {220, 96}, UiStyle::ButtonSize,
                        UiStyle::OnColour, Face::Bold);
    // A label without a key gets no localized text. Such a caller takes the label through labelOut
    // and fills it itself, as the coin button does for its price.
    if (!key.empty()) Localized(label, key);
    if (labelOut) *labelOut = &label;
    button.gameObject()->SetActive(false);
    return button;
}

void BuildDayPanel(Engine::GameObject& content, CalendarGraphics& calendar) {
    // The day's picture at the left; beside it its name, its level's name and the record line; the
    // play button in the bottom right corner. The panel reaches down to the bottom margin.
    auto& panel = Element(content, "DayPanel", {}, {});
    // Anchored to all four sides, unlike the other bands: its top is fixed and its height follows
    // the screen's.
    RectAnchors::Fill(panel.rectTransform, {.left = kMargin, .right = kMargin, .top = kPanelTop, .bottom = kMargin});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    auto* info = panel.AddComponent<CalendarDailyInfo>();
    calendar.dailyInfo = Engine::Ref<CalendarDailyInfo>(info);
    info->CompletedLevelTimerColor = UiStyle::Ink;
    info->UnknownLevelTimerColor = UiStyle::InkSoft;

    // The solved picture, or in its place the unknown or the locked one.
    constexpr float inset = 48, pictureSize = 280;
    // Makes the three pictures in exactly the same place. They start active here, so
    // CalendarDailyInfo, which gets a reference to each, has to leave just one showing.
    auto picture = [&panel](const std::string& name) -> Engine::GameObject& {
        auto& object = Element(panel, name, {}, {});
        RectAnchors::Pin(object.rectTransform, TextAnchor::MiddleLeft, {pictureSize, pictureSize}, {inset, 6});
        return object;
    };
    auto& resolution = picture("Resolution");
    auto& resolutionImage = SpriteImage(resolution, UiSpriteNames::IconCheck, Engine::Color::white());
    resolutionImage.preserveAspect = true;
    info->ResolutionImage = Engine::Ref<Engine::Image>(&resolutionImage);
    auto& unknown = picture("Unknown");
    info->UnknownResolutionImage =
        Engine::Ref<Engine::Image>(&SpriteImage(unknown, UiSpriteNames::Chip, UiStyle::Background));
    // The glyph is a child of its picture and so follows it when the picture's object is hidden;
    // disabling the image component alone would leave the glyph standing.
    SpriteImage(Element(unknown, "Glyph", {0, 4}, {120, 120}), UiSpriteNames::IconHelp, UiStyle::Accent);
    auto& locked = picture("Locked");
    info->LockedResolutionImage =
        Engine::Ref<Engine::Image>(&SpriteImage(locked, UiSpriteNames::Chip, UiStyle::Locked));
    SpriteImage(Element(locked, "Glyph", {0, 4}, {120, 120}), UiSpriteNames::IconLock, UiStyle::LockedInk);

    // The texts' column, left-aligned, as wide as the room right of the picture.
    auto& texts = Stretched(panel, "Texts", {.left = inset + pictureSize + 32, .right = inset});
    auto* column = texts.AddComponent<Engine::VerticalLayoutGroup>();
    column->padding.top = 40;
    column->childAlignment = TextAnchor::UpperLeft;
    // The column sets its children's widths, which is why the labels below are created with width
    // 0. Their heights are their own, as childForceExpandHeight is off.
    column->childControlWidth = true;
    column->childForceExpandHeight = false;
    // Returns the text it aligned, so that a label can be created, aligned and stored in one
    // expression.
    auto left = [&](Engine::Text& text) -> Engine::Text& {
        text.alignment = Engine::TextAnchor::MiddleLeft;
        return text;
    };
    info->Name = Engine::Ref<Engine::Text>(
        &left(Label(texts, "Name", {}, {0, 64}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold)));
    info->ResolutionText =
        Engine::Ref<Engine::Text>(&left(Label(texts, "LevelName", {}, {0, 52}, UiStyle::BodySize, UiStyle::InkSoft)));
    // The record line: the board's size, the clock and the best time, the pause mark of a level left
    // unfinished.
    auto& details = Element(texts, "Details", {}, {0, 64});
    auto at = [](Engine::GameObject& object, float fromLeft, Engine::Vector2 size) -> Engine::GameObject& {
        RectAnchors::Pin(object.rectTransform, TextAnchor::MiddleLeft, size, {fromLeft, 0});
        return object;
    };
    // Along the line, the size chip takes 0 to 140, the clock 156 to 204, the time 211 to 341 and
    // the pause mark 356 to 412. A wider part needs the ones after it moved by hand, and the
    // texts' column must be at least 412 wide.
    auto& sizeChip = at(Element(details, "SizeChip", {}, {}), 0, {140, 56});
    SpriteImage(sizeChip, UiSpriteNames::Chip, UiStyle::Background);
    info->Size = Engine::Ref<Engine::Text>(
        &Label(sizeChip, "Size", {0, 2}, {128, 48}, UiStyle::CaptionSize, UiStyle::Ink, Face::Bold));
    auto& timer = at(Element(details, "TimerIcon", {}, {}), 156, {48, 48});
    info->TimerIcon = Engine::Ref<Engine::Image>(&SpriteImage(timer, UiSpriteNames::IconTimer, UiStyle::InkSoft));
    // Made first and placed on the next line, because left() works on the text and at() on its
    // object.
    auto& time = left(Label(details, "TimeSpent", {}, {}, UiStyle::CounterSize, UiStyle::InkSoft, Face::Bold));
    at(*time.gameObject(), 211, {130, 52});
    info->TimeSpent = Engine::Ref<Engine::Text>(&time);
    auto& pause = at(Element(details, "PauseIcon", {}, {}), 356, {56, 56});
    info->PauseIcon = Engine::Ref<Engine::Image>(&SpriteImage(pause, UiSpriteNames::Chip, UiStyle::Accent));
    SpriteImage(Element(pause, "Icon", {0, 2}, {32, 32}), UiSpriteNames::IconPause, UiStyle::OnColour);
    pause.SetActive(false);

    info->PlayButton = Engine::Ref<Engine::Button>(
        &PanelButton(panel, "PlayButton", UiStyle::Primary, UiSpriteNames::IconPlay, "DailyInfoPlayLocaleKey"));
    // Filled in by the PanelButton call below, so it must not be read before that statement has
    // ended.
    Engine::Text* price = nullptr;
    info->PlayButtonWthSC = Engine::Ref<Engine::Button>(
        &PanelButton(panel, "PlayButtonWithSC", UiStyle::Primary, UiSpriteNames::Coin, "", &price));
    info->playButtonWthSCLabel = Engine::Ref<Engine::Text>(price);
    info->PlayButtonWthAd = Engine::Ref<Engine::Button>(
        &PanelButton(panel, "PlayButtonWithAd", UiStyle::Accent, UiSpriteNames::IconVideo, "DailyInfoWatchLocaleKey"));
}

void BuildNoInternet(Engine::GameObject& content, CalendarGraphics& calendar) {
    // A card in place of the grid: the title and the message down from its top.
    auto& panel = Element(content, "CheckInternetConnection", {0, -300}, {UiStyle::PopupWidth, 560});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    auto* texts = panel.AddComponent<Engine::VerticalLayoutGroup>();
    // From the top: 65 of padding, the title's 110, a gap of 25 and the message's 240 make 440 of
    // the card's 560. A longer message has 120 left to grow into.
    texts->padding.top = 65;
    texts->spacing = 25;
    texts->childAlignment = TextAnchor::UpperCenter;
    texts->childForceExpandWidth = texts->childForceExpandHeight = false;
    LocalizedLabel(panel, "Title", "DailyCalendarNoInternetTitleLocaleKey", {}, {800, 110}, UiStyle::TitleSize,
                   UiStyle::Ink, Face::Bold);
    LocalizedLabel(panel, "Message", "DailyCalendarNoInternetMessageLocaleKey", {}, {780, 240}, UiStyle::BodySize,
                   UiStyle::InkSoft);
    panel.SetActive(false);
    calendar.checkInternetConnectionParent = Engine::Ref<Engine::GameObject>(&panel);
    // Created after the grid and the day panel, like the card above, so it is drawn over them.
    auto& loading = Element(content, "Loading", {0, -300}, {800, 120});
    auto& loadingLabel = LocalizedLabel(loading, "Label", "DailyCalendarLoadingLocaleKey", {}, {}, UiStyle::HeadingSize,
                                        UiStyle::InkSoft, Face::Bold);
    Stretch(*loadingLabel.gameObject());
    loading.SetActive(false);
    calendar.loadingIndicatorParent = Engine::Ref<Engine::GameObject>(&loading);
}

void BuildCalendar(Engine::Scene& scene) {
    // The order below matters. The content is switched off before a behaviour is added to it, the
    // builders then fill in the references, and the content is switched on as the very last step.
    // A builder called after that would add to a screen that is already awake.
    auto* root = scene.CreateRoot(SceneNames::DailyLevelSelect);
    root->AddComponent<Engine::Canvas>();
    auto& backdrop = Stretched(*root, "Background");
    auto* background = backdrop.AddComponent<Engine::Image>();
    background->color = UiStyle::Background;
    // The background fills the screen, so it is kept from taking touches.
    background->raycastTarget = false;

    // The behaviours wake once their references are set.
    auto& content = Stretched(*root, "DailyLevelSelect");
    content.SetActive(false);
    // Added before the bands, as several of the builders store their widgets in it or capture a
    // reference to it.
    auto* calendar = content.AddComponent<CalendarGraphics>();
    BuildHeader(content, *calendar);
    BuildMonthSelector(content);
    // A sibling of the content and not its child, so it is drawn apart from the bands. It has to
    // exist before BuildMonthProgress, which puts the big medal in it.
    auto& overlay = Stretched(*root, "Overlay");
    BuildMonthProgress(content, overlay);
    BuildWeekdays(content);
    // The days' grid, a week a row, centred under the weekdays.
    auto& grid = Band(content, "Days", kGridTop, kGridHeight);
    auto* cells = grid.AddComponent<Engine::GridLayoutGroup>();
    cells->cellSize = {kCell, kCell};
    cells->spacing = {kCellGap, kCellGap};
    cells->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Seven columns, so that the cell index maps to a weekday: index % 7 is 0 for Sunday.
    // CalendarRules::InactiveWeeks counts its rows in the same way.
    cells->constraintCount = CalendarRules::DaysInWeek;
    cells->childAlignment = TextAnchor::UpperCenter;
    // Rising indexes, since BuildDayCell appends to calendar.days and the grid lays its children
    // out in the order they are created.
    for (int i = 0; i < DailyCalendarScenes::Weeks * CalendarRules::DaysInWeek; ++i) BuildDayCell(grid, *calendar, i);
    // The ring over the selected cell takes that cell's position, anchored as the grid anchors its
    // cells (at the grid's top left). Its size is the cell's and a margin: its pivot keeps it
    // centred on the cell's top centre.
    auto& selector = Element(grid, "DaySelector", {}, {kCell + 20, kCell + 20}, {0, 1});
    // Without this the grid would treat the ring as one more cell and move it to the slot after
    // the last day.
    selector.AddComponent<Engine::LayoutElement>()->ignoreLayout = true;
    // The ring is 148 across, so the pivot's y is 1 - 10 / 148, which lies 10 below its upper
    // edge. Put at a cell's top centre, the ring then reaches 10 beyond the cell above and 148 -
    // 10 - 128 = 10 below, as it does at the sides. The 10 is half of the added 20, and the two
    // must change together.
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

// The calendar badge at the top of the past-day popups.
void CalendarBadge(Engine::GameObject& panel) {
    // Occupies 70 to 230 from the card's top; both popups start their first text at 252 to clear
    // it.
    auto& badge = FromTop(Element(panel, "Calendar", {}, {}), {160, 160}, 70);
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Accent);
    SpriteImage(Element(badge, "Glyph", {0, 6}, {104, 104}), UiSpriteNames::IconCalendar, UiStyle::OnColour);
}

// Down from the top: the badge, the date, the message, the purchase for coins, the VIP hint and the
// VIP button.
void BuildPlayPastDaily(Engine::Scene&) {
    // The root carries the popup behaviour, and BuildCard receives both and returns the panel that
    // the widgets go on. The 1080 is the height the distances below have to fit into.
    auto* root = Engine::GameObject::Create(SceneNames::PopupPlayPastDaily);
    auto* popup = root->AddComponent<PopupPlayPastDaily>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupPlayPastDaily,
                                                 SceneNames::PopupPlayPastDaily, 1080);
    popup->closeButton = Engine::Ref<Engine::Button>(&CloseButton(panel));
    CalendarBadge(panel);
    auto& date = Label(panel, "Date", {}, {}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    FromTop(*date.gameObject(), {760, 96}, 252);
    popup->headerText = Engine::Ref<Engine::Text>(&date);
    auto& message = LocalizedLabel(panel, "Message", "PopupPlayPastDailyMessageLocaleKey", {}, {}, UiStyle::BodySize,
                                   UiStyle::InkSoft);
    // From the top, the date takes 252 to 348, the message 360 to 500 and the VIP hint 730 to 790.
    // The purchase button starts at 530, so it may be at most 200 high before it touches the hint.
    FromTop(*message.gameObject(), {780, 140}, 360);
    auto& buy = SpriteButton(panel, "BuyButton", {}, {}, UiStyle::Primary);
    FromTop(*buy.gameObject(), UiStyle::PopupButton, 530);
    popup->buyDailyButton = Engine::Ref<Engine::Button>(&buy);
    SpriteImage(Element(*buy.gameObject(), "Coin", {-90, UiStyle::ButtonFaceLift}, {88, 88}), UiSpriteNames::Coin,
                Engine::Color::white());
    auto& amount = Label(*buy.gameObject(), "Price", {50, UiStyle::ButtonFaceLift}, {200, 100}, UiStyle::ButtonSize,
                         UiStyle::OnColour, Face::Bold);
    // Left-aligned so that a price starts beside the coin whatever its length: the label's left
    // edge is at 50 - 200 / 2 = -50, and the coin's right edge at -90 + 88 / 2 = -46.
    amount.alignment = Engine::TextAnchor::MiddleLeft;
    popup->buyDailyAmountText = Engine::Ref<Engine::Text>(&amount);
    auto& hint = LocalizedLabel(panel, "VipHint", "PopupPlayPastDailyVipHintLocaleKey", {}, {}, UiStyle::CaptionSize,
                                UiStyle::InkSoft);
    FromTop(*hint.gameObject(), {780, 60}, 730);
    auto& vip = TextButton(panel, "BecomeVipButton", {}, UiStyle::PopupButton, UiStyle::Gold,
                           "PopupPlayPastDailyVipLocaleKey", UiStyle::ButtonSize, UiStyle::Ink);
    // Starts 20 below the hint, and leaves 1080 - 810 = 270 for the button and the card's lower
    // margin.
    FromTop(*vip.gameObject(), UiStyle::PopupButton, 810);
    popup->becomeAVipButton = Engine::Ref<Engine::Button>(&vip);
}

// The badge, the title and the message down from the top, the button at the foot.
void BuildPastDailyTip(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPastDailyTip);
    auto* popup = root->AddComponent<PopupPastDailyTipGraphics>();
    // Built like the purchase popup, on a card 860 high. No close button is added here, so the one
    // button among these widgets is OK.
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupPastDailyTip,
                                                 SceneNames::PopupPastDailyTip, 860);
    CalendarBadge(panel);
    auto& title = LocalizedLabel(panel, "Title", "PopupPastDailyTipTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {780, 96}, 252);
    auto& message = LocalizedLabel(panel, "Message", "PopupPastDailyTipMessageLocaleKey", {}, {}, UiStyle::BodySize,
                                   UiStyle::InkSoft);
    FromTop(*message.gameObject(), {780, 180}, 370);
    auto& ok = TextButton(panel, "OkButton", {}, UiStyle::PopupButton, UiStyle::Primary, "PopupPastDailyTipOkLocaleKey",
                          UiStyle::ButtonSize, UiStyle::OnColour);
    // Pinned to the foot and not counted from the top, so it keeps its 60 of margin when the
    // card's height changes. The message ends at 370 + 180 = 550, which leaves 860 - 550 - 60 =
    // 250 for the button's height.
    RectAnchors::Pin(ok.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton, {0, 60});
    popup->okButton = Engine::Ref<Engine::Button>(&ok);
}

}  // namespace

// Hands over the builders as function pointers and builds nothing itself. It has to run before one
// of these scenes is asked for. The popups pass the same pair of bundle and scene names to
// BuildCard, so a renamed scene must change in both places.
void DailyCalendarScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::DailyLevelSelect, SceneNames::DailyLevelSelect,
                                        &BuildCalendar);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPlayPastDaily, SceneNames::PopupPlayPastDaily,
                                        &BuildPlayPastDaily);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPastDailyTip, SceneNames::PopupPastDailyTip,
                                        &BuildPastDailyTip);
}

}  // namespace Quintara::Daily
