#include "puzzle/endscreen/EndGameScreen.h"

#include <memory>
#include <string>

#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/currency/CurrencyAnimation.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencySoundNames.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/localization/TextLocalize.h"
#include "presentation/timeline/DirectorTrack.h"
#include "presentation/timeline/FillSliderExtensionTrack.h"
#include "presentation/timeline/RevealImageExtensionTrack.h"
#include "presentation/timeline/TextTrack.h"
#include "puzzle/endscreen/EndGameCueTrack.h"
#include "puzzle/endscreen/EndGameLevelResultsInfoGraphics.h"
#include "puzzle/endscreen/EndGamePackUnlockGraphics.h"
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/hud/HudStyle.h"
#include "puzzle/hud/HudWidgets.h"
#include "screens/share/ScreenShareButtonGraphics.h"

namespace Quintara::Nonogram {

using namespace HudWidgets;
using Art::UiSpriteNames;
using Art::UiStyle;

namespace {

constexpr float kCardWidth = 1016.0f;
constexpr float kPicture = 480.0f;
// The director's names of the reveal clip's references.
constexpr const char* kRevealHolder = "EndGame.RevealHolder";
constexpr const char* kRevealMask = "EndGame.RevealMask";
constexpr const char* kRevealColoured = "EndGame.RevealColoured";

Engine::GameObject& Card(Engine::GameObject& parent, const std::string& name, float top, float height) {
    auto& card = Element(parent, name, {0.5f, 1}, {0, -top - height / 2}, {kCardWidth, height});
    SpriteFill(card, UiSpriteNames::Panel, HudStyle::Panel);
    return card;
}

// A white counter pill with an icon at its left and a bold number.
Engine::Text& CounterChip(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, float width,
                          std::string_view sprite, const std::string& fallback, Engine::Color fallbackColor,
                          Engine::GameObject** iconOut = nullptr) {
    auto& chip = Element(parent, name, {0.5f, 0.5f}, position, {width, HudStyle::ChipHeight});
    SpriteFill(chip, UiSpriteNames::Chip, UiStyle::Background);
    auto& icon = Glyph(chip, "Icon", sprite, fallback, {-width / 2 + 44, 2}, 64, Engine::Color::white());
    if (!Art::UiSprites::Get(sprite)) SetGlyphColor(icon, fallbackColor);
    if (iconOut) *iconOut = &icon;
    return Label(chip, "Text", {30, 2}, {width - 100, 64}, UiStyle::CounterSize, HudStyle::Ink, Face::Bold);
}

std::shared_ptr<EndGameCueClip> Cue(Engine::TimelineAsset& timeline, const std::string& name, double at,
                                    std::function<void()> action) {
    auto clip = std::make_shared<EndGameCueClip>();
    clip->OnCue = std::move(action);
    timeline.AddTrack<EndGameCueTrack>(name).AddClip(clip, at, 0.1, name);
    return clip;
}

Engine::TimelineDirector& Director(Engine::GameObject& parent, const std::string& name, double duration) {
    auto& object = Element(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* director = object.AddComponent<Engine::TimelineDirector>();
    director->playableAsset = std::make_shared<Engine::TimelineAsset>();
    director->playableAsset->name = name;
    director->playableAsset->fixedDuration = duration;
    director->extrapolationMode = Engine::DirectorWrapMode::Hold;
    return *director;
}

void BuildTopHud(Engine::GameObject& panel, NonogramEndGame& screen) {
    auto& card = Card(panel, "TopHudInfo", 32, 240);
    auto* top = card.AddComponent<EndGameTopHudInfoGraphics>();
    top->classicStarTextColor = HudStyle::Ink;  // the counters' ink: gold on the pale chip does not read
    screen.topHudInfoGraphics = top;

    auto& name =
        LocalizedLabel(card, "PackageName", "", {0, 66}, {520, 64}, UiStyle::HeadingSize, HudStyle::Ink, Face::Bold);
    top->packageName = name.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();

    auto& stars = Element(card, "StarHolder", {0, 0.5f}, {48 + 110, 66}, {220, HudStyle::ChipHeight});
    top->starHolder = &stars;
    screen.starHolder = &stars;
    Engine::GameObject* starIcon = nullptr;
    top->starCounter =
        &CounterChip(stars, "Stars", {0, 0}, 220, UiSpriteNames::Star, "\u2605", UiStyle::Gold, &starIcon);
    if (starIcon) top->starIcon = starIcon->GetComponent<Engine::Image>();
    auto& burst = Element(*starIcon, "StarEffect", {0.5f, 0.5f}, {0, 0}, {0, 0});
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
    auto& coins = Element(card, "CoinCounter", {1, 0.5f}, {-(48 + 110), 66}, {220, HudStyle::ChipHeight});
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

    // The package's progress: the crown, the bar and "completed / total".
    auto& bar = Element(card, "ProgressBar", {0.5f, 0.5f}, {0, -52}, {920, 72});
    top->barProgressContainer = &bar;
    screen.progressBar = &bar;
    auto& crownSlot = Element(bar, "Crown", {0, 0.5f}, {36, 0}, {72, 72});
    Glyph(crownSlot, "Empty", UiSpriteNames::CrownEmpty, "\u265B", {0, 0}, 72, Engine::Color::white());
    if (!Art::UiSprites::Get(UiSpriteNames::CrownEmpty))
        SetGlyphColor(*crownSlot.FindChild("Empty"), UiStyle::Disabled);
    auto& crown = Glyph(crownSlot, "Full", UiSpriteNames::Crown, "\u265B", {0, 0}, 72, Engine::Color::white());
    if (!Art::UiSprites::Get(UiSpriteNames::Crown)) SetGlyphColor(crown, UiStyle::Gold);
    crown.SetActive(false);
    top->crownFull = &crown;
    auto& track = Element(bar, "Track", {0, 0.5f}, {96 + 300, 0}, {600, 36});
    SpriteFill(track, UiSpriteNames::Chip, UiStyle::GridLine);
    auto& fillArea = Stretched(track, "FillArea");
    auto& fill = Stretched(fillArea, "Fill");
    SpriteFill(fill, UiSpriteNames::Chip, UiStyle::Success);
    auto* slider = track.AddComponent<Engine::Slider>();
    slider->interactable = false;
    slider->fillRect = &fill;
    top->progressBarSlider = slider;
    auto& counter = Element(bar, "Counter", {1, 0.5f}, {-100, 0}, {200, 64});
    top->levelCounter =
        &Label(counter, "Completed", {-40, 0}, {100, 64}, UiStyle::CounterSize, HudStyle::Ink, Face::Bold);
    top->levelCounter->alignment = Engine::TextAnchor::MiddleRight;
    Label(counter, "Slash", {20, 0}, {24, 64}, UiStyle::CounterSize, HudStyle::InkSoft, Face::Bold).text = "/";
    top->totalLevels = &Label(counter, "Total", {66, 0}, {70, 64}, UiStyle::CounterSize, HudStyle::InkSoft, Face::Bold);
    top->totalLevels->alignment = Engine::TextAnchor::MiddleLeft;
}

// The share button at the picture card's top right, its prize under it; it shows itself only
// when sharing pays a prize.
void BuildShare(Engine::GameObject& card) {
    auto& holder = Element(card, "ScreenShare", {1, 1}, {-110, -130}, {180, 240});
    auto* share = holder.AddComponent<Share::ScreenShareButtonGraphics>();
    auto& button = IconButton(holder, "ShareButton", {0.5f, 1}, {0, -70}, {140, 140}, UiStyle::Accent,
                              UiSpriteNames::IconShare, "\u21AA", 72, UiStyle::OnColour);
    share->shareButton = &button;
    auto& prize = Element(holder, "PrizeInfo", {0.5f, 0}, {0, 40}, {180, HudStyle::ChipHeight});
    share->prizeInfoContainer = &prize;
    Engine::GameObject* icon = nullptr;
    share->prizeLabel = &CounterChip(prize, "Prize", {0, 0}, 180, UiSpriteNames::Coin, "\u25CF", UiStyle::Gold, &icon);
    share->prizeIcon = icon;
}

void BuildResults(Engine::GameObject& panel, NonogramEndGame& screen, Engine::TimelineDirector& master) {
    auto& card = Card(panel, "LevelResultsInfo", 304, 880);
    auto* results = card.AddComponent<EndGameLevelResultsInfoGraphics>();
    screen.resultsInfoGraphics = results;
    auto& name =
        LocalizedLabel(card, "LevelName", "", {0, 360}, {900, 80}, UiStyle::TitleSize, HudStyle::Ink, Face::Bold);
    results->levelNameText = &name;
    results->levelNameTextLocalize = name.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();
    auto& header = Element(card, "ExpertHeader", {0.5f, 0.5f}, {0, 420}, {400, 40});
    header.SetActive(false);
    results->endImageHeaderExpert = &header;

    // The picture: its silhouette, and over it a mask growing from the bottom over the colours.
    auto& box = Element(card, "ImageBox", {0.5f, 0.5f}, {0, 60}, {kPicture + 32, kPicture + 32});
    results->endImageBox = &SpriteFill(box, UiSpriteNames::Chip, UiStyle::Background);
    auto& frame = Element(box, "Picture", {0.5f, 0.5f}, {0, 0}, {kPicture, kPicture});
    auto& silhouette = Stretched(frame, "Static");
    auto& still = Fill(silhouette, Engine::Color::white());
    still.preserveAspect = true;
    results->staticSolutionImage = &still;
    auto bottom = [](Engine::GameObject& o, Engine::Vector2 size) {
        o.rectTransform.anchorMin = o.rectTransform.anchorMax = {0.5f, 0};
        o.rectTransform.pivot = {0.5f, 0};
        o.rectTransform.anchoredPosition = {0, 0};
        o.rectTransform.sizeDelta = size;
    };
    auto& holder = Element(frame, "RevealHolder", {0.5f, 0}, {0, 0}, {kPicture, kPicture});
    bottom(holder, {kPicture, kPicture});
    auto& mask = Element(holder, "RevealMask", {0.5f, 0}, {0, 0}, {kPicture, 0});
    bottom(mask, {kPicture, 0});
    mask.AddComponent<Engine::RectMask>();
    auto& coloured = Element(mask, "Animated", {0.5f, 0}, {0, 0}, {kPicture, kPicture});
    bottom(coloured, {kPicture, kPicture});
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
    auto& times = Element(card, "Times", {0.5f, 0}, {0, 120}, {900, 180});
    times.SetActive(false);
    LocalizedLabel(times, "Label", "EndGameTimeLocaleKey", {0, 62}, {400, 44}, UiStyle::CaptionSize, HudStyle::InkSoft);
    results->timerText = &Label(times, "Time", {0, 10}, {400, 64}, UiStyle::TitleSize, HudStyle::Ink, Face::Bold);
    auto& record = LocalizedLabel(times, "Best", EndGameLevelResultsInfoGraphics::RecordTextLocaleKey, {0, -52},
                                  {600, 48}, UiStyle::BodySize, HudStyle::InkSoft);
    results->timerRecordText = record.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();
    auto& badge = Element(times, "NewBest", {0.5f, 0.5f}, {300, 10}, {280, 64});
    SpriteFill(badge, UiSpriteNames::Chip, UiStyle::Success);
    LocalizedLabel(badge, "Label", "EndGameNewBestLocaleKey", {0, 2}, {260, 48}, UiStyle::CaptionSize,
                   HudStyle::OnColour, Face::Bold);
    badge.SetActive(false);
    results->newRecordBadge = &badge;
    Engine::Ref<Engine::GameObject> shownTimes(&times);
    Cue(*master.playableAsset, "Times", EndGameScreen::TimesAt, [shownTimes] {
        if (shownTimes) shownTimes->SetActive(true);
    });
    BuildShare(card);
}

void BuildReward(Engine::GameObject& panel, NonogramEndGame& screen) {
    auto& area = Element(panel, "RewardArea", {0.5f, 1}, {0, -1242}, {400, 100});
    screen.rewardArea = &area;
    auto& coins = Element(area, "SoftCurrency", {0.5f, 0.5f}, {0, 0}, {300, 100});
    screen.scRewardParent = &coins;
    Engine::GameObject* icon = nullptr;
    screen.rewardValueText =
        &CounterChip(coins, "Reward", {0, 0}, 260, UiSpriteNames::Coin, "\u25CF", UiStyle::Gold, &icon);
    screen.coinsFrom = icon;
    auto& brain = Element(area, "BrainPoints", {0.5f, 0.5f}, {0, 0}, {300, 100});
    screen.brainPointsReward =
        &CounterChip(brain, "Points", {0, 0}, 260, UiSpriteNames::Star, "\u2605", UiStyle::Accent);
    brain.SetActive(false);
    screen.brainPointsRewardParent = &brain;
    auto& erase = Element(area, "ErasePoints", {0.5f, 0.5f}, {0, 0}, {300, 100});
    screen.eraseModePointsRewardText =
        &CounterChip(erase, "Points", {0, 0}, 260, UiSpriteNames::Star, "\u2605", UiStyle::Accent);
    erase.SetActive(false);
    screen.eraseModePointsRewardParent = &erase;
}

void BuildUnlock(Engine::GameObject& panel, NonogramEndGame& screen, Engine::TimelineDirector& unlock) {
    auto& card = Card(panel, "PackUnlock", 1300, 240);
    card.SetActive(false);
    auto* part = card.AddComponent<EndGamePackUnlockGraphics>();
    screen.packUnlockGraphics = part;
    part->classicStarSprite = Art::UiSprites::Get(UiSpriteNames::Star);
    part->expertStarSprite = part->classicStarSprite;
    auto& holder = Element(card, "ClassicUnlockedPack", {0.5f, 0.5f}, {0, 0}, {kCardWidth, 240});
    part->classicUnlockedPackHolder = &holder;
    auto& iconBox = Element(holder, "Icon", {0, 0.5f}, {48 + 80, 0}, {160, 160});
    part->classicIconImage = &Fill(iconBox, Engine::Color::white());
    LocalizedLabel(holder, "Title", "EndGamePackUnlockedLocaleKey", {70, 60}, {720, 48}, UiStyle::CaptionSize,
                   HudStyle::InkSoft);
    auto& name =
        LocalizedLabel(holder, "PackName", "", {70, 0}, {720, 64}, UiStyle::HeadingSize, HudStyle::Ink, Face::Bold);
    part->packNameText = name.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();
    for (int i = 0; i < 3; ++i) {
        auto& star = Glyph(holder, "Star" + std::to_string(i), UiSpriteNames::Star, "\u2605",
                           {70 + (i - 1) * 64.0f, -64}, 56, Engine::Color::white());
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

    // The buttons, side by side at the bottom.
    auto& buttons = Element(panel, "Buttons", {0.5f, 0}, {0, 32 + 80}, {kCardWidth, 160});
    screen->levelSelectButton = &GlyphTextButton(
        buttons, "LevelSelectButton", {0.5f, 0.5f}, {-300, 0}, {416, 160}, HudStyle::Secondary,
        UiSpriteNames::IconLevels, "EndGameLevelSelectButtonLocaleKey", UiStyle::ButtonSize, HudStyle::Ink);
    const Engine::Vector2 next{208, 0}, size{580, 160};
    screen->nextSceneButton = &GlyphTextButton(buttons, "NextButton", {0.5f, 0.5f}, next, size, HudStyle::Primary,
                                               UiSpriteNames::IconArrowRight, "EndGameNextButtonLocaleKey",
                                               UiStyle::ButtonSize, HudStyle::OnColour);
    screen->calendarButton = &GlyphTextButton(buttons, "CalendarButton", {0.5f, 0.5f}, next, size, HudStyle::Primary,
                                              UiSpriteNames::IconArrowRight, "EndGameNextButtonLocaleKey",
                                              UiStyle::ButtonSize, HudStyle::OnColour);
    screen->surpriseLevelNextButton = &GlyphTextButton(
        buttons, "SurpriseNextButton", {0.5f, 0.5f}, next, size, HudStyle::Primary, UiSpriteNames::IconArrowRight,
        "EndGameNextButtonLocaleKey", UiStyle::ButtonSize, HudStyle::OnColour);
    for (auto* hidden : {screen->calendarButton.Get(), screen->surpriseLevelNextButton.Get()})
        hidden->gameObject()->SetActive(false);

    // The coin flight, on a layer over the rest of the panel, dormant with it until it plays.
    auto& coinLayer = Stretched(panel, "CoinLayer");
    auto& flightObject = Element(panel, "CoinFlight", {0.5f, 0.5f}, {0, 0}, {0, 0});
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
