/*
 * Builds the seasonal map scene in code, along with the card and page-marker templates it uses and
 * the timeline that pays a package's reward. RegisterScenes registers the templates and the
 * builder; Build then lays out the nodes and gives MapSpecialLoaderGraphics the strip, the
 * director, the coin flight and the names of the templates. The chest is posed in one place,
 * PoseChest, which serves both the card's two-state animator and the opening clip on the timeline.
 * PoseChest finds the parts by the names BuildChest gives them, so the two must change together.
 */
#include "screens/seasonal/MapSpecialScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/currency/CurrencyAnimation.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencySoundNames.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/timeline/ActivationTrack.h"
#include "presentation/timeline/AnimationTrack.h"
#include "presentation/timeline/FillSliderExtensionTrack.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/popups/PopupKit.h"
#include "screens/seasonal/MapSpecialLoaderGraphics.h"
#include "screens/seasonal/PageMarkerContainerGraphics.h"
#include "screens/seasonal/PageMarkerGraphics.h"
#include "screens/seasonal/SpecialCampaignBlockPackage.h"
#include "screens/seasonal/SpecialOfferScene.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara::SpecialMap {

using Art::UiSpriteNames;
using Art::UiStyle;
using Popups::PopupKit::Element;
using Popups::PopupKit::Label;
using Popups::PopupKit::Localized;
using Popups::PopupKit::SpriteImage;

namespace {

using ScreenParts::HideLoadingWhenReady;
using ScreenParts::Plain;
using ScreenParts::Stretch;

constexpr float kChest = 220;
constexpr float kLidRaise = 40;

// Scales the colour channels and leaves alpha alone, so a factor below 1 darkens without making
// the image see-through.
Engine::Color Dimmed(Engine::Color color, float by) {
    return Engine::Color(color.r * by, color.g * by, color.b * by, color.a);
}

// Smoothstep: level at both ends, with 0.25 giving 0.0625 * 2.5 = 0.15625. The clamp lets callers
// pass times from before a motion starts or after it ends, which come out as exactly 0 and 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The chest's pose: the lid raised by `lid` (0 shut .. 1 open), the box shaken sideways by
// `shake` units, the coin risen by `coin` (0 hidden .. 1 over the chest), the glow's size, and
// whether the chest shows its paid look (dimmed, with the check).
void PoseChest(Engine::GameObject& chest, float lid, float shake, float coin, float glow, bool paid) {
    // A part that is not found is skipped, so a chest without one of them can still be posed. The
    // values written below are absolute and not offsets from the places given in BuildChest.
    auto child = [&](const char* name) { return chest.FindChild(name); };
    if (auto* box = child("Box")) box->rectTransform.anchoredPosition = {shake, 0};
    if (auto* top = child("Lid")) {
        // 58 is the height at which BuildChest places the closed lid; fully open it stands at 98.
        // Using the same `shake` as the box keeps the two together.
        top->rectTransform.anchoredPosition = {shake, 58 + kLidRaise * lid};
        if (auto* image = top->GetComponent<Engine::Image>())
            image->color = paid ? Dimmed(UiStyle::Primary, 0.8f) : UiStyle::Primary;
    }
    if (auto* body = child("Box"))
        if (auto* image = body->GetComponent<Engine::Image>())
            image->color = paid ? Dimmed(UiStyle::Gold, 0.85f) : UiStyle::Gold;
    if (auto* piece = child("Coin")) {
        // At 0 the coin is switched off altogether. From there it climbs from 40 to 190 while
        // growing from 0.6 to full size; halfway it is at 115 with a scale of 0.8.
        piece->SetActive(coin > 0);
        piece->rectTransform.anchoredPosition = {0, 40 + 150 * coin};
        const float s = 0.6f + 0.4f * coin;
        piece->rectTransform.localScale = {s, s};
    }
    if (auto* light = child("Glow")) {
        // A size of 0 switches the glow off, so the resting poses pass 0 to hide it.
        light->SetActive(glow > 0);
        light->rectTransform.localScale = {glow, glow};
    }
    if (auto* check = child("Check")) check->SetActive(paid);
}

// The chest's animator: shut until the reward is paid, then open and dimmed with its check.
std::shared_ptr<const Engine::AnimatorController> ChestController() {
    // Built on the first call and shared by all cards. That works because the clips hold no card
    // of their own and pose whichever object they are handed.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddBool(SpecialCampaignBlockPackage::CLAIMED_REWARD_BOOL);
        auto still = [](std::string name, bool paid) {
            Engine::AnimationClip clip;
            clip.name = name;
            // The states are still poses, so the clips have no length and their sampler ignores
            // the time.
            clip.length = 0;
            clip.sample = [paid](Engine::GameObject& object, float) {
                PoseChest(object, paid ? 1.0f : 0.0f, 0, 0, 0, paid);
            };
            return clip;
        };
        c->AddState("Closed", still("Closed", false));
        c->AddState("Claimed", still("Claimed", true));
        // Both directions are wired, so clearing the flag shuts the chest again, for instance when
        // a card object is given another package.
        c->AddTransition("Closed", "Claimed").When(SpecialCampaignBlockPackage::CLAIMED_REWARD_BOOL, true);
        c->AddTransition("Claimed", "Closed").When(SpecialCampaignBlockPackage::CLAIMED_REWARD_BOOL, false);
        return c;
    }();
    return controller;
}

// The opening: the chest shakes, the lid springs up, the coin rises in a glow.
Engine::AnimationClip ChestOpening() {
    Engine::AnimationClip clip;
    clip.name = "ChestOpening";
    clip.length = static_cast<float>(MapSpecialScene::ChestOpenSeconds);
    clip.sample = [](Engine::GameObject& object, float t) {
        const float shakeFor = 0.45f;
        // A fast sideways swing that starts at up to 12 units and dies away evenly: at 0.225, half
        // of the 0.45, the limit is 6. It reaches 0 just as the lid begins to move, so there is no
        // jump.
        const float shake = t < shakeFor ? 12.0f * std::sin(t * 70.0f) * (1.0f - t / shakeFor) : 0.0f;
        // The motions overlap: the lid opens from 0.45 to 0.65, the coin rises from 0.5 to 0.9 and
        // the glow grows from 0.45 to 0.8. ChestOpenSeconds has to cover the latest of these ends,
        // or the coin stops short.
        const float lid = Smooth((t - 0.45f) / 0.2f);
        const float coin = Smooth((t - 0.5f) / 0.4f);
        // The pulse of 8 percent multiplies the growth instead of being added to it, so the glow
        // stays at exactly 0, and therefore hidden, until 0.45.
        const float glow = Smooth((t - 0.45f) / 0.35f) * (1.0f + 0.08f * std::sin(t * 12.0f));
        // Played with the unpaid colours and no check; the paid look belongs to the animator's
        // Claimed state.
        PoseChest(object, lid, shake, coin, glow, false);
    };
    return clip;
}

// A clip that runs an action once, when playback reaches it.
class CueClip : public Engine::TimelineClipAsset {
public:
    // Copied into each behaviour when it is created, so it must be set before that; a later change
    // does not reach behaviours that already exist.
    std::function<void()> OnCue;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector&) override {
        class Behaviour : public Engine::TimelineClipBehaviour {
        public:
            explicit Behaviour(std::function<void()> action) : action_(std::move(action)) {}
            void OnBehaviourPlay(const Engine::ClipFrame&) override {
                // A behaviour that is entered again, say after a pause, does not repeat the
                // action. Firing once more takes a new behaviour from CreateBehaviour.
                if (!done_ && action_) action_();
                done_ = true;
            }

        private:
            std::function<void()> action_;
            bool done_ = false;
        };
        return std::make_unique<Behaviour>(OnCue);
    }
};
// Adds nothing to the base track; it gives cue clips a track type of their own for AddTrack.
class CueTrack : public Engine::TimelineTrack {};

void BuildChest(Engine::GameObject& parent, SpecialCampaignBlockPackage& card) {
    // Back to front: the glow, the box, its lid and lock plate, the coin that rises out, the check.
    auto& chest = Element(parent, "Chest", {-150, -300}, {kChest, kChest});
    auto& glow = Element(chest, "Glow", {0, 50}, {300, 300});
    SpriteImage(glow, UiSpriteNames::SplashBurst,
                Engine::Color(UiStyle::Gold.r, UiStyle::Gold.g, UiStyle::Gold.b, 0.6f));
    auto& box = Element(chest, "Box", {0, -20}, {200, 130});
    SpriteImage(box, UiSpriteNames::Chip, UiStyle::Gold);
    Plain(Element(box, "Band", {0, 0}, {28, 110}), Dimmed(UiStyle::Primary, 0.9f));
    auto& lid = Element(chest, "Lid", {0, 58}, {216, 64});
    SpriteImage(lid, UiSpriteNames::Chip, UiStyle::Primary);
    auto& plate = Element(chest, "Plate", {0, 24}, {52, 44});
    SpriteImage(plate, UiSpriteNames::Chip, UiStyle::Board);
    auto& coin = Element(chest, "Coin", {0, 40}, {96, 96});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& check = Element(chest, "Check", {78, -70}, {76, 76});
    SpriteImage(check, UiSpriteNames::Chip, UiStyle::Success);
    SpriteImage(Element(check, "Glyph", {0, 2}, {52, 52}), UiSpriteNames::IconCheck, UiStyle::OnColour);
    auto* animator = chest.AddComponent<Engine::Animator>();
    animator->SetController(ChestController());
    // Poses the chest at once, so a new card does not show the open-chest coin and the check
    // before its first update. This needs all the named children, so it stays after them.
    animator->Evaluate(0);
    card.ChestRewardAnimator = animator;
}

}  // namespace

// Fills an empty root with one package card and stores the parts that change from package to
// package in the component's fields. Texts, cover, progress and reward state are left for that
// component to set.
void MapSpecialScene::BuildPackageBlock(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = {CardWidth, CardHeight};
    auto* card = root.AddComponent<SpecialCampaignBlockPackage>();
    auto& face = Element(root, "Card", {0, 0}, {CardWidth, CardHeight});
    SpriteImage(face, UiSpriteNames::Panel, UiStyle::Board);

    auto& backdrop = Element(face, "CoverBackdrop", {0, 250}, {520, 520});
    card->coverBackdrop = &SpriteImage(backdrop, UiSpriteNames::Chip, UiStyle::Background);
    auto& cover = Element(backdrop, "Cover", {0, 0}, {440, 440});
    // White with zero alpha: the cover stays invisible over its backdrop until its colour is
    // changed.
    card->packageCover = &Plain(cover, Engine::Color(1, 1, 1, 0));

    auto& title = Label(face, "Title", {0, -64}, {640, 84}, UiStyle::TitleSize, UiStyle::Ink, true);
    card->packageTitle = &title;
    card->packageTitleLocalize = &Localized(title, "");

    auto& bar = Element(face, "Progress", {0, -136}, {540, 36});
    SpriteImage(bar, UiSpriteNames::MapPath, UiStyle::Background);
    auto& area = Element(bar, "FillArea", {0, 0}, {0, 0});
    // The area follows the bar's size, which gives the fill its full range; the zero sizes passed
    // to Element are placeholders.
    Stretch(area);
    auto& fill = Element(area, "Fill", {0, 0}, {0, 0});
    SpriteImage(fill, UiSpriteNames::Chip, UiStyle::Success);
    auto* slider = bar.AddComponent<Engine::Slider>();
    // The bar only displays progress, so the player must not be able to drag it.
    slider->interactable = false;
    slider->fillRect = &fill;
    card->ProgressSlider = slider;

    BuildChest(face, *card);
    // The claimed note further down is placed at the same {120, -300}, so showing both at once
    // would draw one over the other.
    auto& reward = Element(face, "RewardGroup", {120, -300}, {280, 100});
    SpriteImage(reward, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(reward, "Coin", {-90, 2}, {72, 72});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    card->RewardCoinIcon = &coin;
    card->rewardText = &Label(reward, "Amount", {34, 2}, {180, 64}, UiStyle::CounterSize, UiStyle::Ink, true);
    card->RewardGroup = &reward;
    auto& claimed = Label(face, "ClaimedNote", {120, -300}, {300, 90}, UiStyle::CaptionSize, UiStyle::InkSoft, false);
    Localized(claimed, "MapSpecialRewardClaimedLocaleKey");
    card->claimedNote = claimed.gameObject();

    auto& play =
        Popups::PopupKit::SpriteButton(face, "PlayButton", {0, -470}, Popups::PopupKit::kPopupButton, UiStyle::Primary);
    Localized(Label(*play.gameObject(), "Label", {0, Popups::PopupKit::kFaceLift}, {520, 80}, UiStyle::ButtonSize,
                    UiStyle::OnColour, true),
              "MapSpecialPlayButtonLocaleKey");
    card->playButton = &play;
}

void MapSpecialScene::BuildPageMarker(Engine::GameObject& root) {
    auto* marker = root.AddComponent<PageMarkerGraphics>();
    // The root keeps the larger size of the two looks. Switching between the 64-wide and the
    // 32-wide shape therefore does not move the neighbours in the row.
    root.rectTransform.sizeDelta = {64, 32};
    auto& on = Element(root, "Selected", {0, 0}, {64, 32});
    SpriteImage(on, UiSpriteNames::Chip, UiStyle::Primary);
    auto& off = Element(root, "Other", {0, 0}, {32, 32});
    SpriteImage(off, UiSpriteNames::Chip, UiStyle::Locked);
    marker->enabledObject = &on;
    marker->disabledObject = &off;
    // Called last because both looks must be assigned first; a new marker starts as not selected.
    marker->Disable();
}

// Runs from RegisterScenes and again from every Build, so registering a name twice has to stay
// harmless. The coin template is added only when absent, which keeps one that another screen has
// already registered.
void MapSpecialScene::RegisterTemplates() {
    Engine::Prefabs::Register(PackageBlockTemplate, BuildPackageBlock);
    Engine::Prefabs::Register(PageMarkerTemplate, BuildPageMarker);
    SpecialOfferScene::RegisterTemplates();
    if (!Engine::Prefabs::Has(Currency::CurrencyAnimation::CoinTemplateName))
        Engine::Prefabs::Register(Currency::CurrencyAnimation::CoinTemplateName,
                                  &Currency::CurrencyAnimation::BuildCoin);
}

namespace {

// Returns the holder and hands back the coin's icon through `icon`, because the flight needs both:
// one to count the coins, the other as the place they fly to.
Currency::CurrencyHolderGraphics& CoinCounter(Engine::GameObject& bar, Engine::GameObject*& icon) {
    constexpr float width = 240;
    // Anchored to the bar's right edge: the centre lies 32 + 240 / 2 = 152 to the left of it,
    // which leaves a margin of 32.
    auto& content = Element(bar, "CoinCounter", {-(32 + width / 2), 0}, {width, 112});
    content.rectTransform.anchorMin = content.rectTransform.anchorMax = {1.0f, 0.5f};
    SpriteImage(content, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(content, "Coin", {-width / 2 + 52, 4}, {80, 80});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    icon = &coin;
    auto& text = Label(content, "Text", {36, 4}, {140, 64}, UiStyle::CounterSize, UiStyle::Ink, true);
    auto* sound = content.AddComponent<Audio::SoundComponent>();
    sound->soundNames = {{Currency::CurrencySoundNames::CounterUpdateSound}};
    sound->additively = true;
    auto* holder = content.AddComponent<Currency::CurrencyHolderGraphics>();
    holder->CurrencyIcon = &coin;
    holder->currencyText = &text;
    holder->currencyImageSoundComponent = sound;
    // Shows the current amount right away, so the label is not blank until the first change.
    text.text = std::to_string(holder->CurrentValue());
    return *holder;
}

}  // namespace

void MapSpecialScene::Build(Engine::Scene& scene) {
    // Repeated here so that the templates named further down exist even when Build is called
    // without RegisterScenes.
    RegisterTemplates();
    auto* root = scene.CreateRoot("MapSpecial");
    root->AddComponent<Engine::Canvas>();
    auto& background = Element(*root, "Background", {0, 0}, {0, 0});
    Stretch(background);
    Plain(background, UiStyle::Background);

    // The strip between the top bar and the markers, which stay clear of the menu bar at the
    // bottom; its cards sit 768 apart and move with it.
    auto& stripArea = Element(*root, "StripArea", {0, StripLift}, {0, CardHeight});
    stripArea.rectTransform.anchorMin = {0, 0.5f};
    stripArea.rectTransform.anchorMax = {1, 0.5f};
    auto& strip = Element(stripArea, "Strip", {0, 0}, {0, CardHeight});
    // Replaces the zero width given above with that of one card step, so the strip's own width
    // matches the distance between cards.
    strip.rectTransform.sizeDelta = {768, CardHeight};

    auto& markersArea = Element(*root, "PageMarkers", {0, MarkersFromBottom}, {600, 60});
    // Tied to the bottom edge, unlike the strip, which is tied to the middle; on a taller screen
    // the gap between them grows.
    markersArea.rectTransform.anchorMin = markersArea.rectTransform.anchorMax = {0.5f, 0.0f};
    auto* row = markersArea.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    row->childAlignment = Engine::TextAnchor::MiddleCenter;
    auto* markers = markersArea.AddComponent<PageMarkerContainerGraphics>();
    markers->markerTemplate = PageMarkerTemplate;

    // The bar: the campaign's name and the player's coins, the target of the reward's coins.
    auto& bar = Element(*root, "TopBar", {0, -TopBarHeight / 2}, {0, TopBarHeight});
    // Stretched along the top edge; placing the centre half the bar's height below that edge makes
    // the bar end flush with it.
    bar.rectTransform.anchorMin = {0, 1};
    bar.rectTransform.anchorMax = {1, 1};
    Plain(bar, UiStyle::Board);
    Localized(Label(bar, "Title", {0, 0}, {520, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              "MapSpecialTitleLocaleKey");
    // Set by CoinCounter through its reference parameter and used below as the target of the
    // flight.
    Engine::GameObject* counterIcon = nullptr;
    auto& holder = CoinCounter(bar, counterIcon);

    // The coins' layer over everything, and the flight that fills it.
    auto& coinLayer = Element(*root, "CoinLayer", {0, 0}, {0, 0});
    Stretch(coinLayer);
    // Its own canvas lifts the flying coins over the cards and the bar, while 50 keeps them under
    // the rating popup's 100.
    coinLayer.AddComponent<Engine::Canvas>()->sortingOrder = 50;
    auto& flightObject = Element(*root, "CoinFlight", {0, 0}, {0, 0});
    Currency::CurrencyAnimation::BuildFlight(flightObject);
    // BuildFlight has to run first, as it is what puts this component on the object.
    auto* flight = flightObject.GetComponent<Currency::CurrencyToTarget>();
    flight->AnimationParams.ParticleContainer = &coinLayer;
    flight->AnimationParams.ParticleTemplate = Currency::CurrencyAnimation::CoinTemplateName;
    flight->AnimationParams.HolderGraphics = &holder;
    flight->AnimationParams.TargetPosition = counterIcon;

    // The reward timeline: the chest opens, the bar fills its last step, the amount shows until
    // the coins leave for the counter.
    auto& directorObject = Element(*root, "RewardTimeline", {0, 0}, {0, 0});
    auto* director = directorObject.AddComponent<Engine::TimelineDirector>();
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    timeline->name = "SpecialPackageReward";
    // The length is fixed here, so it does not follow from where the last clip happens to end.
    timeline->fixedDuration = Duration;
    auto chestClip = std::make_shared<Timeline::AnimationTrackClip>();
    chestClip->Animation = ChestOpening();
    // The tracks get no target here, because the cards do not exist yet. Their names are the
    // loader's own constants, so renaming one here alone would break its way of finding them.
    timeline->AddTrack<Timeline::AnimationTrack>(MapSpecialLoaderGraphics::ChestTrackName)
        .AddClip(chestClip, 0, ChestOpenSeconds, "ChestOpening");
    timeline->AddTrack<Timeline::FillSliderExtensionTrack>(MapSpecialLoaderGraphics::FillSliderTrackName)
        .AddClip(std::make_shared<Timeline::FillSliderExtensionClip>(), 0, 0.6, "FillLastLevel");
    auto groupClip = std::make_shared<Timeline::ActivationClip>();
    // Switches the amount off when its clip ends. The clip runs 0.05 past CoinsAt, so the amount
    // is still on the card at the moment the coins set off.
    groupClip->PostPlayback = Timeline::ActivationPostPlayback::Inactive;
    timeline->AddTrack<Timeline::ActivationTrack>(MapSpecialLoaderGraphics::RewardGroupTrackName)
        .AddClip(groupClip, 0, CoinsAt + 0.05, "ShowAmount");
    auto coins = std::make_shared<CueClip>();
    // The timeline keeps this closure, so it holds a Ref: if the flight is destroyed first, the
    // cue does nothing.
    Engine::Ref<Currency::CurrencyToTarget> flightRef(flight);
    coins->OnCue = [flightRef] {
        if (auto* coinFlight = flightRef.Get()) {
            // Works on a copy because the parameters are moved into StartAnimation; moving the
            // stored ones would leave nothing for the next reward.
            auto params = coinFlight->AnimationParams;
            coinFlight->StartAnimation(std::move(params));
        }
    };
    // The action runs when the clip is entered, so the length of 0.1 does not affect how long the
    // coins fly.
    timeline->AddTrack<CueTrack>("Coins").AddClip(coins, CoinsAt, 0.1, "Coins");
    director->playableAsset = timeline;
    // Playback ends at the duration; it neither loops nor holds the last frame.
    director->extrapolationMode = Engine::DirectorWrapMode::None;

    // Comes after the nodes it refers to. The cards are passed as template names, so the screen
    // makes as many as it needs.
    auto* screen = root->AddComponent<MapSpecialLoaderGraphics>();
    screen->scrollerContainer = &strip;
    screen->packageBlockTemplate = PackageBlockTemplate;
    screen->offerBlockTemplate = SpecialOfferScene::OfferBlockTemplate;
    screen->pageMarkerContainer = markers;
    screen->playableDirector = director;
    screen->currencyToTarget = flight;
    root->AddComponent<HideLoadingWhenReady>();
}

void MapSpecialScene::RegisterScenes() {
    // The templates go in before the scene, so they are known by the time it can be loaded.
    RegisterTemplates();
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::MapSpecial, Constants::SceneNames::MapSpecial,
                                        Build);
    SpecialOfferScene::RegisterScenes();
}

}  // namespace Quintara::SpecialMap
