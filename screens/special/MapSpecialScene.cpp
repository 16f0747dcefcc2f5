/*
 * Builds the special map's scene in code, together with the templates for its package cards and
 * page markers. RegisterScenes hands Build to the scene manager; Build lays out the strip,
 * markers, top bar, coin layer and reward timeline, then gives them to MapSpecialLoaderGraphics,
 * which fills the strip at run time. The timeline is built without targets: its tracks carry the
 * loader's names, and the loader binds them to one card's parts before playing. The chest's
 * resting states and its opening clip both go through PoseChest, which finds the chest's pieces by
 * the names BuildChest gives them.
 */
#include "screens/special/MapSpecialScene.h"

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
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/currency/CurrencyAnimation.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/timeline/ActivationTrack.h"
#include "presentation/timeline/AnimationTrack.h"
#include "presentation/timeline/FillSliderExtensionTrack.h"
#include "presentation/views/HideLoadingWhenReady.h"
#include "presentation/views/ScreenKit.h"
#include "screens/special/MapSpecialLoaderGraphics.h"
#include "screens/special/PageMarkerContainerGraphics.h"
#include "screens/special/PageMarkerGraphics.h"
#include "screens/special/SpecialCampaignBlockPackage.h"
#include "screens/special/SpecialOfferScene.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Special {

using Art::UiSpriteNames;
using Art::UiStyle;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

constexpr float kChest = 220;
// How far the lid travels between shut and open.
constexpr float kLidRaise = 40;

// Scales the colour channels only; the alpha is kept, so a dimmed piece is no more transparent
// than before.
Engine::Color Dimmed(Engine::Color color, float by) {
    return Engine::Color(color.r * by, color.g * by, color.b * by, color.a);
}

float Smooth(float t) {
    // The clamp lets callers pass times before the start or after the end of a movement: a
    // negative value gives 0 and anything over 1 gives 1. Between them the curve eases in and out,
    // so 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The chest's pose: the lid raised by `lid` (0 shut .. 1 open), the box shaken sideways by
// `shake` units, the coin risen by `coin` (0 hidden .. 1 over the chest), the glow's size, and
// whether the chest shows its paid look (dimmed, with the check).
void PoseChest(Engine::GameObject& chest, float lid, float shake, float coin, float glow, bool paid) {
    // Pieces are looked up by name on each pose, and a missing one is skipped without notice.
    // Renaming a child in BuildChest therefore freezes that piece unless the name is changed here
    // too.
    auto child = [&](const char* name) { return chest.FindChild(name); };
    if (auto* box = child("Box")) box->rectTransform.anchoredPosition = {shake, 0};
    if (auto* top = child("Lid")) {
        // 58 is the shut lid's height and has to match the one in BuildChest; fully open, the lid
        // sits at 58 + 40 = 98. It takes the same sideways shake as the box, so the two stay
        // together.
        top->rectTransform.anchoredPosition = {shake, 58 + kLidRaise * lid};
        if (auto* image = top->GetComponent<Engine::Image>())
            image->color = paid ? Dimmed(UiStyle::Primary, 0.8f) : UiStyle::Primary;
    }
    if (auto* body = child("Box"))
        if (auto* image = body->GetComponent<Engine::Image>())
            image->color = paid ? Dimmed(UiStyle::Gold, 0.85f) : UiStyle::Gold;
    if (auto* piece = child("Coin")) {
        // At 0 the coin is switched off. Halfway it stands at 40 + 75 = 115 with a scale of 0.8,
        // and at 1 it stands at 190 in full size.
        piece->SetActive(coin > 0);
        piece->rectTransform.anchoredPosition = {0, 40 + 150 * coin};
        const float s = 0.6f + 0.4f * coin;
        piece->rectTransform.localScale = {s, s};
    }
    if (auto* light = child("Glow")) {
        // A size of zero turns the glow off altogether.
        light->SetActive(glow > 0);
        light->rectTransform.localScale = {glow, glow};
    }
    if (auto* check = child("Check")) check->SetActive(paid);
}

// The chest's animator: shut until the reward is paid, then open and dimmed with its check.
std::shared_ptr<const Engine::AnimatorController> ChestController() {
    // Built on first use and then shared by the animators of all cards; it is const, and whether a
    // chest is open depends on each animator's own flag.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddBool(SpecialCampaignBlockPackage::CLAIMED_REWARD_BOOL);
        auto still = [](std::string name, bool paid) {
            Engine::AnimationClip clip;
            clip.name = name;
            // The states are still poses: the sampler ignores the time, so a clip of no length is
            // enough.
            clip.length = 0;
            clip.sample = [paid](Engine::GameObject& object, float) {
                PoseChest(object, paid ? 1.0f : 0.0f, 0, 0, 0, paid);
            };
            return clip;
        };
        c->AddState("Closed", still("Closed", false));
        c->AddState("Claimed", still("Claimed", true));
        // The two transitions mirror each other, so clearing the flag shuts the chest again.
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
    // The length comes from the same constant that Build gives the clip on the timeline, so the
    // two stay in step.
    clip.length = static_cast<float>(MapSpecialScene::ChestOpenSeconds);
    clip.sample = [](Engine::GameObject& object, float t) {
        const float shakeFor = 0.45f;
        // The swing fades in a straight line: 12 units at the start, 6 at t = 0.225, and none from
        // 0.45 on, which is when the lid begins to move.
        const float shake = t < shakeFor ? 12.0f * std::sin(t * 70.0f) * (1.0f - t / shakeFor) : 0.0f;
        // The movements overlap: the lid opens from 0.45 to 0.65, the coin rises from 0.5 to 0.9,
        // and the glow grows from 0.45 to 0.8. At t = 0.55 the lid is half open, at 58 + 20 = 78.
        const float lid = Smooth((t - 0.45f) / 0.2f);
        const float coin = Smooth((t - 0.5f) / 0.4f);
        // The sine makes the glow pulse by 8 percent around its size. The factor never reaches
        // zero, so a grown glow does not blink off.
        const float glow = Smooth((t - 0.45f) / 0.35f) * (1.0f + 0.08f * std::sin(t * 12.0f));
        // The clip keeps the unpaid colours and hides the check throughout; the paid look belongs
        // to the controller's Claimed state.
        PoseChest(object, lid, shake, coin, glow, false);
    };
    return clip;
}

// A clip that runs an action once, when playback reaches it.
class CueClip : public Engine::TimelineClipAsset {
public:
    std::function<void()> OnCue;
    // The behaviour gets its own copy of the action and its own done_ flag, so the limit of one
    // run holds for each behaviour, not for the clip asset.
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector&) override {
        class Behaviour : public Engine::TimelineClipBehaviour {
        public:
            explicit Behaviour(std::function<void()> action) : action_(std::move(action)) {}
            void OnBehaviourPlay(const Engine::ClipFrame&) override {
                // OnBehaviourPlay may come more than once, and without the flag the coins would
                // fly again each time.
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
// Adds nothing to the base track; Build uses it to hold the coin cue.
class CueTrack : public Engine::TimelineTrack {};

void BuildChest(Engine::GameObject& parent, SpecialCampaignBlockPackage& card) {
    // Back to front: the glow, the box, its lid and lock plate, the coin that rises out, the check.
    auto& chest = Element(parent, "Chest", {}, {kChest, kChest});
    auto& glow = Element(chest, "Glow", {0, 50}, {300, 300});
    SpriteImage(glow, UiSpriteNames::SplashBurst, Art::WithAlpha(UiStyle::Gold, 0.6f));
    auto& box = Element(chest, "Box", {0, -20}, {200, 130});
    SpriteImage(box, UiSpriteNames::Chip, UiStyle::Gold);
    // The band is a child of the box, so it follows the box's shake without being posed itself.
    Fill(Element(box, "Band", {}, {28, 110}), Dimmed(UiStyle::Primary, 0.9f));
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
    // Poses the chest at once. Its pieces have just been created visible, and this hides the coin,
    // the glow and the check before the card is first shown.
    animator->Evaluate(0);
    card.ChestRewardAnimator = animator;
}

}  // namespace

// Builds one package card. The loader instantiates this template by asking for
// SpecialCampaignBlockPackage, so that component has to be on the root, and its fields are filled
// here with the parts the card and the reward animation work on.
void MapSpecialScene::BuildPackageBlock(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = {CardWidth, CardHeight};
    auto* card = root.AddComponent<SpecialCampaignBlockPackage>();
    auto& face = Stretched(root, "Card");
    SpriteImage(face, UiSpriteNames::Panel, UiStyle::Board);
    // Down from the top: the cover, the package's name and its progress; over the foot the chest
    // with its reward and, under them, the play button.
    auto* column = face.AddComponent<Engine::VerticalLayoutGroup>();
    column->padding.top = 80;
    column->spacing = 12;
    column->childAlignment = TextAnchor::UpperCenter;
    // Children keep their own sizes; otherwise the column would spread them over the whole card.
    column->childForceExpandWidth = column->childForceExpandHeight = false;

    auto& backdrop = Element(face, "CoverBackdrop", {}, {520, 520});
    card->coverBackdrop = &SpriteImage(backdrop, UiSpriteNames::Chip, UiStyle::Background);
    auto& cover = Element(backdrop, "Cover", {}, {440, 440});
    // White with zero alpha, so the cover draws nothing at first and only the backdrop is seen.
    card->packageCover = &Fill(cover, Engine::Color(1, 1, 1, 0));

    auto& title = Label(face, "Title", {}, {640, 84}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    card->packageTitle = &title;
    card->packageTitleLocalize = &Localized(title, "");

    auto& bar = Element(face, "Progress", {}, {540, 36});
    SpriteImage(bar, UiSpriteNames::MapPath, UiStyle::Background);
    auto& area = Stretched(bar, "FillArea");
    auto& fill = Element(area, "Fill", {}, {});
    SpriteImage(fill, UiSpriteNames::Chip, UiStyle::Success);
    auto* slider = bar.AddComponent<Engine::Slider>();
    // The bar only displays progress; the player must not be able to drag it.
    slider->interactable = false;
    slider->fillRect = &fill;
    card->ProgressSlider = slider;

    // The chest and beside it the reward's amount or, once paid, the note; the slot keeps its place
    // while neither shows.
    constexpr Engine::Vector2 slotSize{280, 100};
    auto& chestRow = Element(face, "ChestRow", {}, {});
    // Takes the row out of the column, which would otherwise place it right under the progress
    // bar. It is pinned 180 above the card's foot, with a width of 220 + 20 + 280 = 520 for the
    // chest, the gap and the slot.
    chestRow.AddComponent<Engine::LayoutElement>()->ignoreLayout = true;
    RectAnchors::Pin(chestRow.rectTransform, TextAnchor::LowerCenter, {kChest + 20 + slotSize.x, kChest}, {0, 180});
    auto* row = chestRow.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    BuildChest(chestRow, *card);
    auto& slot = Element(chestRow, "RewardSlot", {}, slotSize);
    auto& reward = Element(slot, "RewardGroup", {}, slotSize);
    SpriteImage(reward, UiSpriteNames::Chip, UiStyle::Background);
    auto& coin = Element(reward, "Coin", {-90, 2}, {72, 72});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    // The loader takes this icon as the starting point of the coin flight.
    card->RewardCoinIcon = &coin;
    card->rewardText = &Label(reward, "Amount", {34, 2}, {180, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    // The group is what the timeline's activation track shows and hides, so the amount and its
    // coin go together, while the slot around them keeps its size.
    card->RewardGroup = &reward;
    auto& claimed = Label(slot, "ClaimedNote", {}, {300, 90}, UiStyle::CaptionSize, UiStyle::InkSoft);
    Localized(claimed, "MapSpecialRewardClaimedLocaleKey");
    card->claimedNote = claimed.gameObject();

    auto& play = TextButton(face, "PlayButton", {}, UiStyle::PopupButton, UiStyle::Primary,
                            "MapSpecialPlayButtonLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour, {80, 80});
    // The button is also left out of the column and pinned to the foot, below the chest row.
    play.gameObject()->AddComponent<Engine::LayoutElement>()->ignoreLayout = true;
    RectAnchors::Pin(play.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton, {0, 40});
    card->playButton = &play;
}

// A marker is two shapes of which one shows at a time: a wide one of 64 by 32 when selected and a
// small one of 32 by 32 otherwise. It starts as not selected.
void MapSpecialScene::BuildPageMarker(Engine::GameObject& root) {
    auto* marker = root.AddComponent<PageMarkerGraphics>();
    root.rectTransform.sizeDelta = {64, 32};
    auto& on = Stretched(root, "Selected");
    SpriteImage(on, UiSpriteNames::Chip, UiStyle::Primary);
    auto& off = Element(root, "Other", {}, {32, 32});
    SpriteImage(off, UiSpriteNames::Chip, UiStyle::Locked);
    marker->enabledObject = &on;
    marker->disabledObject = &off;
    marker->Disable();
}

// Runs from both RegisterScenes and Build, so the templates are there even when Build is called by
// itself.
void MapSpecialScene::RegisterTemplates() {
    Engine::Prefabs::Register(PackageBlockTemplate, BuildPackageBlock);
    Engine::Prefabs::Register(PageMarkerTemplate, BuildPageMarker);
    SpecialOfferScene::RegisterTemplates();
    // The coin template is not the map's own, so one that is already registered is left in place.
    if (!Engine::Prefabs::Has(Currency::CurrencyAnimation::CoinTemplateName))
        Engine::Prefabs::Register(Currency::CurrencyAnimation::CoinTemplateName,
                                  &Currency::CurrencyAnimation::BuildCoin);
}

void MapSpecialScene::Build(Engine::Scene& scene) {
    RegisterTemplates();
    auto* root = scene.CreateRoot("MapSpecial");
    root->AddComponent<Engine::Canvas>();
    auto& background = Stretched(*root, "Background");
    Fill(background, UiStyle::Background);

    // The strip between the top bar and the markers, which stay clear of the menu bar at the
    // bottom; its cards sit 768 apart and move with it.
    auto& stripArea = Element(*root, "StripArea", {}, {});
    RectAnchors::FillWidth(stripArea.rectTransform, TextAnchor::MiddleCenter, CardHeight);
    // The area stretches over the screen's width and is centred, then lifted by StripLift to leave
    // room for the markers and the menu bar below.
    stripArea.rectTransform.anchoredPosition.y = StripLift;
    // This object becomes the loader's scrollerContainer. Each rebuild destroys all its children,
    // so anything that should last must be placed outside it.
    auto& strip = Element(stripArea, "Strip", {}, {768, CardHeight});

    // The markers' row, its middle MarkersFromBottom over the bottom edge.
    auto& markersArea = Element(*root, "PageMarkers", {0, MarkersFromBottom}, {600, 60}, {0.5f, 0.0f});
    auto* row = markersArea.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    row->childAlignment = TextAnchor::MiddleCenter;
    auto* markers = markersArea.AddComponent<PageMarkerContainerGraphics>();
    markers->markerTemplate = PageMarkerTemplate;

    // The bar: the campaign's name and the player's coins, the target of the reward's coins.
    auto& bar = TopBand(*root, "TopBar", TopBarHeight);
    Fill(bar, UiStyle::Board);
    LocalizedLabel(bar, "Title", "MapSpecialTitleLocaleKey", {}, {520, 90}, UiStyle::TitleSize, UiStyle::Ink,
                   Face::Bold);
    auto& holder = CoinCounter(bar);

    // The coins' layer over everything, and the flight that fills it.
    auto& coinLayer = Stretched(*root, "CoinLayer");
    // The layer has a canvas of its own with a higher sorting order, so the flying coins are drawn
    // over the cards and the bar.
    coinLayer.AddComponent<Engine::Canvas>()->sortingOrder = 50;
    auto& flightObject = Element(*root, "CoinFlight", {}, {});
    Currency::CurrencyAnimation::BuildFlight(flightObject);
    auto* flight = flightObject.GetComponent<Currency::CurrencyToTarget>();
    // Only what stays the same for the whole scene is set here. The amount, the starting icon and
    // the direction of the flight are filled in by PlayRewardAnimation for each reward.
    flight->AnimationParams.ParticleContainer = &coinLayer;
    flight->AnimationParams.ParticleTemplate = Currency::CurrencyAnimation::CoinTemplateName;
    flight->AnimationParams.HolderGraphics = &holder;
    flight->AnimationParams.TargetPosition = holder.CurrencyIcon;

    // The reward timeline: the chest opens, the bar fills its last step, the amount shows until
    // the coins leave for the counter.
    auto& directorObject = Element(*root, "RewardTimeline", {}, {});
    auto* director = directorObject.AddComponent<Engine::TimelineDirector>();
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    timeline->name = "SpecialPackageReward";
    timeline->fixedDuration = Duration;
    auto chestClip = std::make_shared<Timeline::AnimationTrackClip>();
    chestClip->Animation = ChestOpening();
    // The loader finds this track by its name, so the name has to come from the shared constant;
    // under any other, the chest would be left unbound.
    timeline->AddTrack<Timeline::AnimationTrack>(MapSpecialLoaderGraphics::ChestTrackName)
        .AddClip(chestClip, 0, ChestOpenSeconds, "ChestOpening");
    // The clip is added without fill values; PlayRewardAnimation writes its start and target just
    // before playing.
    timeline->AddTrack<Timeline::FillSliderExtensionTrack>(MapSpecialLoaderGraphics::FillSliderTrackName)
        .AddClip(std::make_shared<Timeline::FillSliderExtensionClip>(), 0, 0.6, "FillLastLevel");
    auto groupClip = std::make_shared<Timeline::ActivationClip>();
    // The amount stays hidden after playback, so it does not come back once its coins have left.
    groupClip->PostPlayback = Timeline::ActivationPostPlayback::Inactive;
    timeline->AddTrack<Timeline::ActivationTrack>(MapSpecialLoaderGraphics::RewardGroupTrackName)
        .AddClip(groupClip, 0, CoinsAt + 0.05, "ShowAmount");
    auto coins = std::make_shared<CueClip>();
    // A Ref, because the cue sits in a timeline and may fire when the flight object is already
    // gone.
    Engine::Ref<Currency::CurrencyToTarget> flightRef(flight);
    coins->OnCue = [flightRef] {
        if (auto* coinFlight = flightRef.Get()) {
            // The copy is taken when the cue fires, not when the scene is built, so it holds the
            // values set for the current reward. Moving the copy leaves the component's own
            // parameters in place for the next one.
            auto params = coinFlight->AnimationParams;
            coinFlight->StartAnimation(std::move(params));
        }
    };
    timeline->AddTrack<CueTrack>("Coins").AddClip(coins, CoinsAt, 0.1, "Coins");
    director->playableAsset = timeline;
    // The director is meant to stop at the end of the timeline: the loader waits for its state to
    // leave Playing, and if it kept playing, touch would stay locked.
    director->extrapolationMode = Engine::DirectorWrapMode::None;

    auto* screen = root->AddComponent<MapSpecialLoaderGraphics>();
    // These references have to be in place before the loader starts, since its first build already
    // uses the strip and both card templates.
    screen->scrollerContainer = &strip;
    screen->packageBlockTemplate = PackageBlockTemplate;
    screen->offerBlockTemplate = SpecialOfferScene::OfferBlockTemplate;
    screen->pageMarkerContainer = markers;
    screen->playableDirector = director;
    screen->currencyToTarget = flight;
    root->AddComponent<HideLoadingWhenReady>();
}

// Has to run before the map is opened by name. It registers the offer's scenes as well, so one
// call covers both screens.
void MapSpecialScene::RegisterScenes() {
    RegisterTemplates();
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::MapSpecial, Constants::SceneNames::MapSpecial,
                                        Build);
    SpecialOfferScene::RegisterScenes();
}

}  // namespace Quintara::Special
