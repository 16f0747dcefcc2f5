#include "puzzle/endscreen/EndGameScreen.h"

#include <memory>
#include <string>

#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/currency/CurrencyAnimation.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencySoundNames.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/timeline/DirectorTrack.h"
#include "presentation/timeline/FillSliderExtensionTrack.h"
#include "presentation/timeline/RevealImageExtensionTrack.h"
#include "presentation/timeline/TextTrack.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/endscreen/EndGameAdWidgets.h"
#include "puzzle/endscreen/EndGameCueTrack.h"
#include "puzzle/endscreen/EndGameLevelResultsInfoGraphics.h"
#include "puzzle/endscreen/EndGamePackUnlockGraphics.h"
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "screens/share/ScreenShareButtonGraphics.h"

namespace Quintara::Nonogram {

using namespace UI;
using Art::UiSpriteNames;
using Art::UiStyle;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

// The picture's side: as large as the level's card leaves between the name and the times on the
// shortest panel the canvas gives (its height never falls below the reference's less the safe area).
constexpr float kPicture = 600.0f;
// The director's names of the reveal clip's references.
constexpr const char* kRevealHolder = "EndGame.RevealHolder";
constexpr const char* kRevealMask = "EndGame.RevealMask";
constexpr const char* kRevealColoured = "EndGame.RevealColoured";

// The panel's parts: from its top the package's card and the level's card; from its bottom the
// buttons and, over them, the reward chip. The level's card takes the height between, so nothing
// leaves an empty band on any screen's height. The unlocked package's card, when it shows at the
// sequence's end, stands over the foot of the level's card just above the reward chip. Each keeps
// its place while the reward or the unlocked package is hidden.
constexpr float kTopHudHeight = 240, kRewardHeight = 100, kUnlockHeight = 240, kButtonsHeight = 160;
constexpr float kTopHudTop = UiStyle::ScreenMargin;
constexpr float kResultsTop = kTopHudTop + kTopHudHeight + UiStyle::ScreenMargin;
constexpr float kRewardBottom = UiStyle::ScreenMargin + kButtonsHeight + UiStyle::Space3;
constexpr float kResultsBottom = kRewardBottom + kRewardHeight + UiStyle::Space3;
constexpr float kUnlockBottom = kRewardBottom + kRewardHeight + UiStyle::Space1;

// A card across the panel less the screen margins, `top` below the panel's top.
Engine::GameObject& Card(Engine::GameObject& parent, const std::string& name, float top, float height) {
    auto& card = Element(parent, name, {}, {});
    RectAnchors::FillWidth(card.rectTransform, TextAnchor::UpperCenter, height,
                           {.left = UiStyle::ScreenMargin, .right = UiStyle::ScreenMargin, .top = top});
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board);
    return card;
}

// A white counter pill with an icon at its left and a bold number.
Engine::Text& CounterChip(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, float width,
                          std::string_view sprite, const std::string& fallback, Engine::Color fallbackColor,
                          Engine::GameObject** iconOut = nullptr) {
    auto& chip = Element(parent, name, position, {width, UiStyle::CounterChipHeight});
    SpriteImage(chip, UiSpriteNames::Chip, UiStyle::Background);
    auto& icon = Glyph(chip, "Icon", sprite, fallback, {-width / 2 + 44, 2}, 64, Engine::Color::white());
    if (!Art::UiSprites::Get(sprite)) SetGlyphColor(icon, fallbackColor);
    if (iconOut) *iconOut = &icon;
    return Label(chip, "Text", {30, 2}, {width - 100, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
}

std::shared_ptr<EndGameCueClip> Cue(Engine::TimelineAsset& timeline, const std::string& name, double at,
                                    std::function<void()> action) {
    auto clip = std::make_shared<EndGameCueClip>();
    clip->OnCue = std::move(action);
    timeline.AddTrack<EndGameCueTrack>(name).AddClip(clip, at, 0.1, name);
    return clip;
}

Engine::TimelineDirector& Director(Engine::GameObject& parent, const std::string& name, double duration) {
    auto& object = Element(parent, name, {}, {});
    auto* director = object.AddComponent<Engine::TimelineDirector>();
    director->playableAsset = std::make_shared<Engine::TimelineAsset>();
    director->playableAsset->name = name;
    director->playableAsset->fixedDuration = duration;
    director->extrapolationMode = Engine::DirectorWrapMode::Hold;
    return *director;
}

void BuildTopHud(Engine::GameObject& panel, NonogramEndGame& screen) {
    auto& card = Card(panel, "TopHudInfo", kTopHudTop, kTopHudHeight);
    auto* top = card.AddComponent<EndGameTopHudInfoGraphics>();
    top->classicStarTextColor = UiStyle::Ink;  // the counters' ink: gold on the pale chip does not read
    screen.topHudInfoGraphics = top;

    // Along the card's top: the stars at the left end, the package's name in the middle, the coins
    // at the right end. The ends are pinned: the stars hide on some levels, the rest stays put.
    auto& row = Element(card, "TopRow", {}, {});
    constexpr float side = UiStyle::PopupPadding;
    RectAnchors::FillWidth(row.rectTransform, TextAnchor::UpperCenter, UiStyle::CounterChipHeight,
                           {.left = side, .right = side, .top = 10});
    auto& name = LocalizedLabel(row, "PackageName", "", {}, {520, 64}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold);
    top->packageName = name.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();

    auto& stars = Element(row, "StarHolder", {}, {220, UiStyle::CounterChipHeight});
    PinAt(stars, TextAnchor::MiddleLeft);
    top->starHolder = &stars;
    screen.starHolder = &stars;
    Engine::GameObject* starIcon = nullptr;
    top->starCounter =
        &CounterChip(stars, "Stars", {0, 0}, 220, UiSpriteNames::Star, "\u2605", UiStyle::Gold, &starIcon);
    if (starIcon) top->starIcon = starIcon->GetComponent<Engine::Image>();
    auto& burst = Element(*starIcon, "StarEffect", {0, 0}, {0, 0});
    auto* emitter = burst.AddComponent<Engine::ParticleEmitter>();
    emitter->sprite = Art::UiSprites::Get(UiSpriteNames::Sparkle);
    emitter->startSize = 56;
    emitter->endSize = 16;
    emitter->lifetime = 0.9f;
    emitter->minSpeed = 240;
    emitter->maxSpeed = 520;
    emitter->gravity = {0, -700};
    screen.starParticleRenderer = emitter;

    // The coins counter: the target of this screen's coin flight.
    auto& coins = Element(row, "CoinCounter", {}, {220, UiStyle::CounterChipHeight});
    PinAt(coins, TextAnchor::MiddleRight);
    Engine::GameObject* coinIcon = nullptr;
    auto& coinText = CounterChip(coins, "Coins", {0, 0}, 220, UiSpriteNames::Coin, "\u25CF", UiStyle::Gold, &coinIcon);
    auto* sound = coins.AddComponent<Audio::SoundComponent>();
    sound->soundNames = {{Currency::CurrencySoundNames::CounterUpdateSound}};
    sound->additively = true;
    auto* holder = coins.AddComponent<Currency::CurrencyHolderGraphics>();
    holder->CurrencyIcon = Engine::Ref<Engine::GameObject>(coinIcon);
    holder->currencyText = Engine::Ref<Engine::Text>(&coinText);
    holder->currencyImageSoundComponent = Engine::Ref<Audio::SoundComponent>(sound);
    screen.currencyHolder = holder;

    // Along its bottom the package's progress, side by side: the crown, the bar taking the room
    // left, and "completed / total".
    auto& bar = Element(card, "ProgressBar", {}, {});
    RectAnchors::FillWidth(bar.rectTransform, TextAnchor::LowerCenter, 72, {.left = side, .right = side, .bottom = 32});
    Stacked<Engine::HorizontalLayoutGroup>(bar, UiStyle::Space3, TextAnchor::MiddleLeft).childControlWidth = true;
    top->barProgressContainer = &bar;
    screen.progressBar = &bar;
    auto& crownSlot = Element(bar, "Crown", {}, {72, 72});
    RowWidth(crownSlot, 72);
    Glyph(crownSlot, "Empty", UiSpriteNames::CrownEmpty, "\u265B", {0, 0}, 72, Engine::Color::white());
    if (!Art::UiSprites::Get(UiSpriteNames::CrownEmpty))
        SetGlyphColor(*crownSlot.FindChild("Empty"), UiStyle::Disabled);
    auto& crown = Glyph(crownSlot, "Full", UiSpriteNames::Crown, "\u265B", {0, 0}, 72, Engine::Color::white());
    if (!Art::UiSprites::Get(UiSpriteNames::Crown)) SetGlyphColor(crown, UiStyle::Gold);
    crown.SetActive(false);
    top->crownFull = &crown;
    auto& track = Element(bar, "Track", {}, {600, 36});
    RowWidth(track, 600, true);
    SpriteImage(track, UiSpriteNames::Chip, UiStyle::GridLine);
    auto& fillArea = Stretched(track, "FillArea");
    auto& fill = Stretched(fillArea, "Fill");
    SpriteImage(fill, UiSpriteNames::Chip, UiStyle::Success);
    auto* slider = track.AddComponent<Engine::Slider>();
    slider->interactable = false;
    slider->fillRect = &fill;
    top->progressBarSlider = slider;
    auto& counter = Element(bar, "Counter", {}, {200, 64});
    RowWidth(counter, 200);
    top->levelCounter =
        &Label(counter, "Completed", {-40, 0}, {100, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    top->levelCounter->alignment = Engine::TextAnchor::MiddleRight;
    Label(counter, "Slash", {20, 0}, {24, 64}, UiStyle::CounterSize, UiStyle::InkSoft, Face::Bold).text = "/";
    top->totalLevels = &Label(counter, "Total", {66, 0}, {70, 64}, UiStyle::CounterSize, UiStyle::InkSoft, Face::Bold);
    top->totalLevels->alignment = Engine::TextAnchor::MiddleLeft;

    // In the progress bar's place on a surprise level: the season's score with this win.
    auto& score = Element(card, "EventScore", {}, {});
    RectAnchors::FillWidth(score.rectTransform, TextAnchor::LowerCenter, 72,
                           {.left = side, .right = side, .bottom = 32});
    LocalizedLabel(score, "Label", "SurpriseLevelScoreLocaleKey", {-90, 0}, {240, 64}, UiStyle::BodySize,
                   UiStyle::InkSoft, Face::Bold);
    top->eventScoreText = &Label(score, "Score", {80, 0}, {140, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    score.SetActive(false);
    top->eventScoreContainer = &score;
}

// The share button at the picture card's top right, its prize under it; it shows itself only
// where the platform has a share sheet and sharing pays a prize.
void BuildShare(Engine::GameObject& card) {
    auto& holder = Element(card, "ScreenShare", {}, {180, 240});
    PinAt(holder, TextAnchor::UpperRight, {-20, -10});
    Stacked<Engine::VerticalLayoutGroup>(holder, UiStyle::Space2, TextAnchor::UpperCenter);
    auto* share = holder.AddComponent<Share::ScreenShareButtonGraphics>();
    auto& button = IconButton(holder, "ShareButton", {}, UiSpriteNames::IconShare, UiStyle::Accent, UiStyle::OnColour,
                              {.size = {140, 140}, .glyph = 72, .fallback = "\u21AA"});
    share->shareButton = &button;
    auto& prize = Element(holder, "PrizeInfo", {}, {180, UiStyle::CounterChipHeight});
    share->prizeInfoContainer = &prize;
    Engine::GameObject* icon = nullptr;
    share->prizeLabel = &CounterChip(prize, "Prize", {0, 0}, 180, UiSpriteNames::Coin, "\u25CF", UiStyle::Gold, &icon);
    share->prizeIcon = icon;
}

void BuildResults(Engine::GameObject& panel, NonogramEndGame& screen, Engine::TimelineDirector& master) {
    auto& card = Element(panel, "LevelResultsInfo", {}, {});
    RectAnchors::Fill(
        card.rectTransform,
        {.left = UiStyle::ScreenMargin, .right = UiStyle::ScreenMargin, .top = kResultsTop, .bottom = kResultsBottom});
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board);
    auto* results = card.AddComponent<EndGameLevelResultsInfoGraphics>();
    screen.resultsInfoGraphics = results;
    // From the top: the expert levels' header, the level's name, the picture; the times at the foot.
    auto& name = LocalizedLabel(card, "LevelName", "", {}, {900, 80}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    PinAt(*name.gameObject(), TextAnchor::UpperCenter, {0, -40});
    results->levelNameText = &name;
    results->levelNameTextLocalize = name.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();
    auto& header = Element(card, "ExpertHeader", {}, {400, 40});
    PinAt(header, TextAnchor::UpperCenter);
    header.SetActive(false);
    results->endImageHeaderExpert = &header;

    // The picture: its silhouette, and over it a mask growing from the bottom over the colours.
    // Centred in the room between the name (120 from the card's top) and the times (210 from its foot).
    auto& box = Element(card, "ImageBox", {0, (210 - 120) / 2.0f}, {kPicture + 32, kPicture + 32});
    results->endImageBox = &SpriteImage(box, UiSpriteNames::Chip, UiStyle::Background);
    auto& frame = Element(box, "Picture", {0, 0}, {kPicture, kPicture});
    auto& silhouette = Stretched(frame, "Static");
    auto& still = Fill(silhouette, Engine::Color::white());
    still.preserveAspect = true;
    results->staticSolutionImage = &still;
    // Each stands on the bottom edge of the one it is in, so the mask grows upwards.
    auto& holder = Element(frame, "RevealHolder", {}, {kPicture, kPicture});
    PinAt(holder, TextAnchor::LowerCenter);
    auto& mask = Element(holder, "RevealMask", {}, {kPicture, 0});
    PinAt(mask, TextAnchor::LowerCenter);
    mask.AddComponent<Engine::RectMask>();
    auto& coloured = Element(mask, "Animated", {}, {kPicture, kPicture});
    PinAt(coloured, TextAnchor::LowerCenter);
    auto& picture = Fill(coloured, Engine::Color::white());
    picture.preserveAspect = true;
    results->animatedSolutionImage = &picture;
    master.SetReferenceValue(kRevealHolder, &holder);
    master.SetReferenceValue(kRevealMask, &mask);
    master.SetReferenceValue(kRevealColoured, &coloured);
    auto reveal = std::make_shared<Timeline::RevealImageExtensionClip>();
    reveal->endGameImageHolder.exposedName = kRevealHolder;
    reveal->endGameImageMask.exposedName = kRevealMask;
    reveal->endGameImageColored.exposedName = kRevealColoured;
    reveal->imageRevealSteps = 5;
    master.playableAsset->AddTrack<Timeline::RevealImageExtensionTrack>(EndGameScreen::RevealImageTrackName)
        .AddClip(reveal, EndGameScreen::RevealStart, EndGameScreen::RevealEnd - EndGameScreen::RevealStart, "Reveal");

    // The times, shown once the picture is there.
    auto& times = Element(card, "Times", {}, {900, 180});
    PinAt(times, TextAnchor::LowerCenter, {0, 30});
    times.SetActive(false);
    LocalizedLabel(times, "Label", "EndGameTimeLocaleKey", {0, 62}, {400, 44}, UiStyle::CaptionSize, UiStyle::InkSoft);
    results->timerText = &Label(times, "Time", {0, 10}, {400, 64}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    auto& record = LocalizedLabel(times, "Best", EndGameLevelResultsInfoGraphics::RecordTextLocaleKey, {0, -52},
                                  {600, 48}, UiStyle::BodySize, UiStyle::InkSoft);
    results->timerRecordText = record.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();
    auto& badge = Element(times, "NewBest", {300, 10}, {280, 64});
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Success);
    LocalizedLabel(badge, "Label", "EndGameNewBestLocaleKey", {0, 2}, {260, 48}, UiStyle::CaptionSize,
                   UiStyle::OnColour, Face::Bold);
    badge.SetActive(false);
    results->newRecordBadge = &badge;
    Engine::Ref<Engine::GameObject> shownTimes(&times);
    Cue(*master.playableAsset, "Times", EndGameScreen::TimesAt, [shownTimes] {
        if (shownTimes) shownTimes->SetActive(true);
    });
    BuildShare(card);
}

void BuildReward(Engine::GameObject& panel, NonogramEndGame& screen) {
    auto& area = Element(panel, "RewardArea", {}, {900, kRewardHeight});
    PinAt(area, TextAnchor::LowerCenter, {0, kRewardBottom});
    screen.rewardArea = &area;
    // Each kind of reward says what it is at the left of its chip.
    constexpr float chipX = 130, captionX = -236;
    auto group = [&](const std::string& name, const std::string& captionKey) -> Engine::GameObject& {
        auto& g = Element(area, name, {0, 0}, {900, kRewardHeight});
        auto& caption = LocalizedLabel(g, "Caption", captionKey, {captionX, 2}, {440, 56}, UiStyle::BodySize,
                                       UiStyle::InkSoft, Face::Bold);
        caption.alignment = TextAnchor::MiddleRight;
        return g;
    };
    auto& coins = group("SoftCurrency", "EndGameRewardLocaleKey");
    screen.scRewardParent = &coins;
    Engine::GameObject* icon = nullptr;
    screen.rewardValueText =
        &CounterChip(coins, "Reward", {chipX, 0}, 260, UiSpriteNames::Coin, "\u25CF", UiStyle::Gold, &icon);
    screen.coinsFrom = icon;
    auto& brain = group("BrainPoints", "EndGameBrainPointsLocaleKey");
    screen.brainPointsReward =
        &CounterChip(brain, "Points", {chipX, 0}, 260, UiSpriteNames::Star, "\u2605", UiStyle::Accent);
    brain.SetActive(false);
    screen.brainPointsRewardParent = &brain;
    auto& erase = group("ErasePoints", "EndGameEventPointsLocaleKey");
    screen.eraseModePointsRewardText =
        &CounterChip(erase, "Points", {chipX, 0}, 260, UiSpriteNames::Star, "\u2605", UiStyle::Accent);
    erase.SetActive(false);
    screen.eraseModePointsRewardParent = &erase;
}

void BuildUnlock(Engine::GameObject& panel, NonogramEndGame& screen, Engine::TimelineDirector& unlock) {
    auto& card = Element(panel, "PackUnlock", {}, {});
    RectAnchors::FillWidth(card.rectTransform, TextAnchor::LowerCenter, kUnlockHeight,
                           {.left = UiStyle::ScreenMargin, .right = UiStyle::ScreenMargin, .bottom = kUnlockBottom});
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board);
    card.SetActive(false);
    auto* part = card.AddComponent<EndGamePackUnlockGraphics>();
    screen.packUnlockGraphics = part;
    part->classicStarSprite = Art::UiSprites::Get(UiSpriteNames::Star);
    part->expertStarSprite = part->classicStarSprite;
    auto& holder = Stretched(card, "ClassicUnlockedPack");
    part->classicUnlockedPackHolder = &holder;
    // The package's icon at the left; beside it, one under the other, the title, the name and its stars.
    auto& iconBox = Element(holder, "Icon", {}, {160, 160});
    PinAt(iconBox, TextAnchor::MiddleLeft, {UiStyle::PopupPadding, 0});
    part->classicIconImage = &Fill(iconBox, Engine::Color::white());
    auto& details = Element(holder, "Details", {70, -4}, {720, 176});
    Stacked<Engine::VerticalLayoutGroup>(details, 4, TextAnchor::UpperCenter);
    LocalizedLabel(details, "Title", "EndGamePackUnlockedLocaleKey", {}, {720, 48}, UiStyle::CaptionSize,
                   UiStyle::InkSoft);
    auto& name = LocalizedLabel(details, "PackName", "", {}, {720, 64}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold);
    part->packNameText = name.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();
    auto& stars = Element(details, "Stars", {}, {720, 56});
    Stacked<Engine::HorizontalLayoutGroup>(stars, UiStyle::Space1, TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i) {
        auto& star =
            Glyph(stars, "Star" + std::to_string(i), UiSpriteNames::Star, "\u2605", {}, 56, Engine::Color::white());
        if (auto* image = star.GetComponent<Engine::Image>()) part->starsImageList.emplace_back(image);
    }

    auto skip = std::make_shared<Timeline::GotoClip>();
    auto& skipTrack = unlock.playableAsset->AddTrack<Timeline::DirectorTrack>(NonogramEndGame::UnlockPackSkipTrackName);
    skipTrack.AddClip(skip, 0.0, 0.8, "Skip");
    unlock.SetGenericBinding(&skipTrack, &unlock);
    Engine::Ref<Engine::GameObject> shown(&card);
    Cue(*unlock.playableAsset, "Show Unlocked Package", 0.1, [shown] {
        if (shown) shown->SetActive(true);
    });
}

}  // namespace

NonogramEndGame& EndGameScreen::Build(Engine::GameObject& parent) {
    auto& root = Stretched(parent, "EndGame");
    // A canvas of its own over the level's controls, the tutorial and its skip button: once it
    // shows, nothing of the finished level can be reached. The coin flights and popups stay over it.
    root.AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;
    auto* screen = root.AddComponent<NonogramEndGame>();
    auto& panel = Stretched(root, "EndGamePanel");
    Fill(panel, UiStyle::Background, true);  // takes every touch meant for the level under it
    screen->panel = &panel;
    // Hidden from the start: its parts wake once it plays, with their texts' keys set by then.
    panel.SetActive(false);

    auto& master = Director(root, "MasterSequence", MasterDuration);
    screen->masterDirector = &master;
    auto& progress = Director(root, "StarProgress", 1.0);
    screen->starProgressDirector = &progress;
    auto& unlock = Director(root, "UnlockPack", 1.0);
    screen->unlockPackDirector = &unlock;

    BuildTopHud(panel, *screen);
    BuildResults(panel, *screen, master);
    BuildReward(panel, *screen);
    BuildUnlock(panel, *screen, unlock);

    // The progress timeline: the bar fills and the two counters count to the timeline's end, where
    // they get their last frame; the stars burst as they arrive.
    auto* top = screen->topHudInfoGraphics.Get();
    auto& fillTrack = progress.playableAsset->AddTrack<Timeline::FillSliderExtensionTrack>(
        NonogramEndGame::FillSliderExtensionTrackName);
    fillTrack.AddClip(std::make_shared<Timeline::FillSliderExtensionClip>(), 0.0, 1.0, "Fill");
    progress.SetGenericBinding(&fillTrack, top->progressBarSlider.Get());
    auto& starTrack = progress.playableAsset->AddTrack<Timeline::TextTrack>(NonogramEndGame::StarCountTextTrackName);
    starTrack.AddClip(std::make_shared<Timeline::TextIntLerpClip>(), 0.0, 1.0, "Stars");
    progress.SetGenericBinding(&starTrack, top->starCounter.Get());
    auto& levelTrack =
        progress.playableAsset->AddTrack<Timeline::TextTrack>(NonogramEndGame::PackageCompletionTrackName);
    levelTrack.AddClip(std::make_shared<Timeline::TextIntLerpClip>(), 0.0, 1.0, "Levels");
    progress.SetGenericBinding(&levelTrack, top->levelCounter.Get());
    Engine::Ref<NonogramEndGame> self(screen);
    Cue(*progress.playableAsset, "Star Burst", 0.9, [self] {
        if (!self) return;
        if (self->starParticleRenderer) self->starParticleRenderer->Emit(18);
        if (self->FirstTimeCompletingPackage() && self->topHudInfoGraphics && self->topHudInfoGraphics->crownFull)
            self->topHudInfoGraphics->crownFull->SetActive(true);
    });

    // The buttons side by side along the bottom, from the left: the level selection, then the one
    // way on that the campaign shows (the next level, the calendar or the surprise level's next).
    auto& buttons = Element(panel, "Buttons", {}, {});
    // The way on takes the row's room past the level selection, so both ends keep the screen margin.
    RectAnchors::FillWidth(
        buttons.rectTransform, TextAnchor::LowerCenter, kButtonsHeight,
        {.left = UiStyle::ScreenMargin, .right = UiStyle::ScreenMargin, .bottom = UiStyle::ScreenMargin});
    Stacked<Engine::HorizontalLayoutGroup>(buttons, UiStyle::Space3, TextAnchor::MiddleLeft).childControlWidth = true;
    screen->levelSelectButton = &GlyphTextButton(
        buttons, "LevelSelectButton", {}, {416, kButtonsHeight}, UiStyle::Secondary, UiSpriteNames::IconLevels,
        "EndGameLevelSelectButtonLocaleKey", UiStyle::ButtonSize, UiStyle::Ink);
    RowWidth(*screen->levelSelectButton->gameObject(), 416);
    const Engine::Vector2 size{580, kButtonsHeight};
    screen->nextSceneButton =
        &GlyphTextButton(buttons, "NextButton", {}, size, UiStyle::Primary, UiSpriteNames::IconArrowRight,
                         "EndGameNextButtonLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour);
    screen->calendarButton =
        &GlyphTextButton(buttons, "CalendarButton", {}, size, UiStyle::Primary, UiSpriteNames::IconArrowRight,
                         "EndGameNextButtonLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour);
    screen->surpriseLevelNextButton =
        &GlyphTextButton(buttons, "SurpriseNextButton", {}, size, UiStyle::Primary, UiSpriteNames::IconArrowRight,
                         "EndGameNextButtonLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour);
    for (auto* onward :
         {screen->nextSceneButton.Get(), screen->calendarButton.Get(), screen->surpriseLevelNextButton.Get()})
        RowWidth(*onward->gameObject(), size.x, true);
    for (auto* hidden : {screen->calendarButton.Get(), screen->surpriseLevelNextButton.Get()})
        hidden->gameObject()->SetActive(false);
    EndGameAdWidgets::Build(panel, *screen);

    // The coin flight, on a layer over the rest of the panel, dormant with it until it plays.
    auto& coinLayer = Stretched(panel, "CoinLayer");
    auto& flightObject = Element(panel, "CoinFlight", {0, 0}, {0, 0});
    Currency::CurrencyAnimation::BuildFlight(flightObject);
    if (!Engine::Prefabs::Has(Currency::CurrencyAnimation::CoinTemplateName))
        Engine::Prefabs::Register(Currency::CurrencyAnimation::CoinTemplateName,
                                  &Currency::CurrencyAnimation::BuildCoin);
    auto* flight = flightObject.GetComponent<Currency::CurrencyToTarget>();
    flight->AnimationParams.ParticleContainer = &coinLayer;
    flight->AnimationParams.ParticleTemplate = Currency::CurrencyAnimation::CoinTemplateName;
    screen->currencyToTarget = flight;

    // The master sequence: the picture, the times, the progress, the coins, the unlocked package.
    Cue(*master.playableAsset, "Progress", ProgressAt, [self] {
        if (self && self->starProgressDirector) self->starProgressDirector->Play();
    });
    Cue(*master.playableAsset, "Coins", CoinsAt, [self] {
        if (!self || !self->currencyToTarget) return;
        auto params = self->currencyToTarget->AnimationParams;
        self->currencyToTarget->StartAnimation(std::move(params));
    });
    Cue(*master.playableAsset, "Unlock", UnlockAt, [self] {
        if (self && self->unlockPackDirector) self->unlockPackDirector->Play();
    });

    return *screen;
}

}  // namespace Quintara::Nonogram
