/*
 * Builds the classic and expert campaign maps in code, together with the package buttons and path
 * blocks that fill them. Buttons and blocks are registered as prefabs under the Names constants,
 * and BuildMap hands the same constants to the screen component, so the two sides meet by name.
 * BuildMap lays out the backdrop, safe area, scroll view, bars and crown layer, then wires their
 * objects into the screen through refs. Order matters there: the top bar comes first because the
 * buttons under it need its hud component and the crown tween needs its crown icon.
 */
#include "screens/map/MapScenes.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/KVSafeArea.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/audio/KVAudio.h"
#include "presentation/audio/KVAudioConfigEntry.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/views/HideLoadingWhenReady.h"
#include "presentation/views/ScreenKit.h"
#include "screens/map/ActivePackageMapButtonGraphics.h"
#include "screens/map/ClassicMapGraphics.h"
#include "screens/map/CompletedPackageMapButtonGraphics.h"
#include "screens/map/CrownHolderGraphics.h"
#include "screens/map/ExpertPurchasePopupScene.h"
#include "screens/map/LockedPackageMapButtonGraphics.h"
#include "screens/map/MapBlockGraphics.h"
#include "screens/map/MapClip.h"
#include "screens/map/MapPackageCompletedTween.h"
#include "screens/map/MapTopHudGraphics.h"
#include "screens/mapwidgets/CampaignTransition.h"
#include "screens/mapwidgets/VipDailyRewardGraphics.h"
#include "screens/menubar/MainMenuBar.h"
#include "screens/surprise/SurpriseLevelScenes.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "screens/tutorial/PagedTutorialAccessButtonAction.h"
#include "screens/vip/UIPackVipOfferButton.h"
#include "screens/vip/VipScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara::Map {

using Art::UiSpriteNames;
using Art::UiStyle;
using namespace UI;

namespace {

using Engine::RectAnchors;
using Engine::TextAnchor;

// The crown of a completed package; the star stands in where the crown sprite is not packed.
constexpr std::string_view kCrownSprite = "crown";

namespace Names {
// These strings are the link between a template and the map that asks for it: RegisterTemplates
// files the builders under them and BuildMap passes them to the screen. A new kind of button or
// block needs its constant used in both places.
constexpr const char* MainActive = "MapButtonMainActive";
constexpr const char* MainLocked = "MapButtonMainLocked";
constexpr const char* MainCompleted = "MapButtonMainCompleted";
constexpr const char* ExtraActive = "MapButtonExtraActive";
constexpr const char* ExtraLocked = "MapButtonExtraLocked";
constexpr const char* ExtraCompleted = "MapButtonExtraCompleted";
// In the full-path names the side is where the path enters from below, and it leaves at the top on
// the opposite side. In the plain path names it is the side the path runs up from bottom to top.
constexpr const char* BlockFullLeft = "MapBlockFullPathLeft";
constexpr const char* BlockFullRight = "MapBlockFullPathRight";
constexpr const char* BlockPathLeft = "MapBlockPathLeft";
constexpr const char* BlockPathRight = "MapBlockPathRight";
constexpr const char* BlockStart = "MapBlockStart";
constexpr const char* ComingSoon = "MapComingSoon";
}  // namespace Names

constexpr float kButton = 240;    // the package disc
// Also the amount by which BuildBlock lengthens its bars beyond their share of the path, so that
// neighbouring bars overlap and corners close without a notch.
constexpr float kPathThick = 44;  // a path bar
// A layout size, not an outline: the disc covers y from -120 to 120, while the name chip reaches
// up to 170 + 38 = 208 and the progress text down to -182 - 22 = -204, a little past the box's 200
// either way. Nothing in the templates clips at the box.
constexpr Engine::Vector2 kButtonBox{300, 400};

// The result can be empty when the name is not packed, which is what CrownSprite tests for before
// it falls back.
std::shared_ptr<Engine::Sprite> Sprite(std::string_view name) { return Art::UiSprites::Get(name); }
// The sound of the crown's flight, generated with the other clips and listed in the sound config.
constexpr std::string_view kCrownSound = "snd_map_crown";

// The crown's sound on `object`: the configured clip through its mixer group, else the clip alone.
Engine::AudioSource& CrownSound(Engine::GameObject& object) {
    // The source sits on the object passed in, so it lives as long as that object. BuildMap passes
    // the crown's layer rather than the flying crown, which is switched off while idle.
    auto* source = object.AddComponent<Engine::AudioSource>();
    // The cast yields null both when the app has no audio service and when it has one of another
    // type; either way the lookup is skipped and the clip is loaded directly below.
    auto audio = std::dynamic_pointer_cast<Audio::KVAudio>(Audio::KVAudio::FromApp());
    const auto* entry = audio ? audio->FindEntry(std::string(kCrownSound)) : nullptr;
    // An entry without clips counts as no entry, since front() on an empty list is undefined. Of
    // several clips only the first is used.
    if (entry && !entry->audioClips.empty()) {
        source->SetClip(entry->audioClips.front());
        source->SetOutputAudioMixerGroup(entry->audioGroup);
    } else {
        source->SetClip(Engine::AudioClipLibrary(Engine::AudioClipLibrary::DefaultFolders()).Load(kCrownSound));
    }
    return *source;
}

// Looked up again on each call and shared by the completed button, the daily reward, the top bar's
// counter and, where the large raster is missing, the flying crown, so these show the same
// picture.
std::shared_ptr<Engine::Sprite> CrownSprite() {
    auto crown = Sprite(kCrownSprite);
    return crown ? crown : Sprite(UiSpriteNames::Star);
}

// The name over a button: Ink on a white chip.
void NameTag(Engine::GameObject& root, PackageMapButtonGraphics& button) {
    // Wide enough for a long name ("Primeros pasos") at nearly its full size.
    auto& chip = Element(root, "NameChip", {0, 170}, {320, 76});
    SpriteImage(chip, Sprite(UiSpriteNames::Chip), UiStyle::Board);
    auto& name = Label(chip, "PackageName", {0, 4}, {296, 60}, UiStyle::BodySize, UiStyle::Ink, Face::Bold);
    // The template does not know its package yet, so the button keeps the localizer in order to
    // put the package's name there later.
    button.packageNameTextLocalize = Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(name, ""));
}

// A progress bar under a button: the backing and its fill, as a Slider.
Engine::GameObject& ProgressBar(Engine::GameObject& root, Engine::Color fill) {
    // The fill hangs inside a stretched area, so its size is measured against the whole bar. The
    // bar's object is returned rather than the Slider because the buttons' progressionSlider
    // fields hold a GameObject.
    auto& bar = Element(root, "Progress", {0, -144}, {220, 28});
    SpriteImage(bar, Sprite(UiSpriteNames::MapPath), UiStyle::Board);
    auto& area = Element(bar, "FillArea", {}, {});
    RectAnchors::Fill(area.rectTransform);
    auto& fillObject = Element(area, "Fill", {}, {});
    SpriteImage(fillObject, Sprite(UiSpriteNames::Chip), fill);
    auto* slider = bar.AddComponent<Engine::Slider>();
    // The slider only displays progress; a player's tap or drag must not change its value.
    slider->interactable = false;
    slider->fillRect = Engine::Ref<Engine::GameObject>(&fillObject);
    return bar;
}

// A clip that swells its object and settles back (the unlock and the crown's rest pulse).
void Pulse(MapClip& clip, float seconds, float amount) {
    clip.duration = seconds;
    clip.Pose = [amount](Engine::GameObject& object, float t) {
        // A parabola that is 0 at t = 0 and t = 1 and peaks at t = 0.5, so the object begins and
        // ends at its normal scale. With amount 0.25, t = 0.25 gives 1 + 0.25 * 0.75 = 1.1875 and
        // t = 0.5 gives 1.25. The scale is set outright, so any other scale on the object is lost
        // while the clip poses it.
        const float s = 1.0f + amount * 4.0f * t * (1.0f - t);
        object.rectTransform.localScale = {s, s};
    };
}

// Main and extra packages share this layout; the flag decides only whether the button gets an
// unlock animation.
void BuildActive(Engine::GameObject& root, bool extra) {
    root.rectTransform.sizeDelta = kButtonBox;
    auto* button = root.AddComponent<ActivePackageMapButtonGraphics>();
    auto& disc = Element(root, "Holder", {0, 0}, {kButton, kButton});
    auto& holder = SpriteImage(disc, Sprite(UiSpriteNames::MapNode), UiStyle::Primary);
    button->holderImage = Engine::Ref<Engine::Image>(&holder);
    button->packButton = Engine::Ref<Engine::Button>(&Tappable(root, holder));
    // The three looks share one sprite and differ in tint. The first equals what the holder was
    // built with, so the disc looks right even before the button picks a look.
    button->nonVipActiveHolderSprite = {Sprite(UiSpriteNames::MapNode), UiStyle::Primary};
    button->vipActiveHolderSprite = {Sprite(UiSpriteNames::MapNode), UiStyle::Accent};
    button->notBoughtHolderSprite = {Sprite(UiSpriteNames::MapNode), UiStyle::Disabled};
    auto& icon = Element(disc, "Icon", {0, 10}, {150, 150});
    button->packageIcon = Engine::Ref<Engine::Image>(&Fill(icon, Engine::Color::white()));
    // The bar and its text are grouped so that the button can show or hide them as one. The name,
    // disc and alert stay outside the group and are not affected.
    auto& active = Element(root, "ActiveGroup", {}, {});
    RectAnchors::Fill(active.rectTransform);
    button->activeGroup = Engine::Ref<Engine::GameObject>(&active);
    auto& bar = ProgressBar(active, UiStyle::Success);
    button->progressionSlider = Engine::Ref<Engine::GameObject>(&bar);
    button->progressionText = Engine::Ref<Engine::Text>(
        &Label(active, "ProgressText", {0, -182}, {220, 44}, UiStyle::SmallCounterSize, UiStyle::Ink, Face::Bold));
    // The price chip covers y from -162 to -98 and so overlaps the progress bar, which covers -158
    // to -130. It therefore starts hidden, leaving the progress group as the initial state.
    auto& notBought = Element(root, "NotBoughtGroup", {0, -130}, {200, 64});
    notBought.SetActive(false);
    button->notBoughtGroup = Engine::Ref<Engine::GameObject>(&notBought);
    SpriteImage(notBought, Sprite(UiSpriteNames::Chip), UiStyle::Board);
    auto& coin = Element(notBought, "Coin", {-56, 2}, {52, 52});
    SpriteImage(coin, Sprite(UiSpriteNames::Coin), Engine::Color::white());
    button->costsText.push_back(Engine::Ref<Engine::Text>(
        &Label(notBought, "Cost", {24, 2}, {110, 52}, UiStyle::SmallCounterSize, UiStyle::Ink, Face::Bold)));
    auto& alert = Element(root, "NewAlert", {92, 92}, {64, 64});
    SpriteImage(alert, Sprite(UiSpriteNames::DotFill), UiStyle::Danger);
    Label(alert, "Mark", {0, 2}, {64, 64}, UiStyle::CounterSize, UiStyle::OnColour, Face::Bold).text = "!";
    alert.SetActive(false);
    button->newlyUnlockedAlert = Engine::Ref<Engine::GameObject>(&alert);
    // The clip sits on the disc, so the swell carries the package icon along but leaves the name,
    // the progress and the alert still, as they are children of the root.
    auto* unlock = disc.AddComponent<MapClip>();
    Pulse(*unlock, 0.6f, 0.25f);
    // A main button also carries the clip, but its unlockAnimation ref stays empty, so code that
    // plays the unlock must allow for that.
    if (extra) button->unlockAnimation = Engine::Ref<MapClip>(unlock);
    NameTag(root, *button);
}

// There is no progress bar here; the crown takes the place under the disc. Its object is published
// as CrownIconLocation, and at 96 by 96 it matches the flying crown's built size, so a flight that
// starts from it begins without a jump in size.
void BuildCompleted(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = kButtonBox;
    auto* button = root.AddComponent<CompletedPackageMapButtonGraphics>();
    auto& disc = Element(root, "Holder", {0, 0}, {kButton, kButton});
    auto& holder = SpriteImage(disc, Sprite(UiSpriteNames::MapNode), UiStyle::Success);
    button->packButton = Engine::Ref<Engine::Button>(&Tappable(root, holder));
    auto& icon = Element(disc, "Icon", {0, 10}, {150, 150});
    button->packageIcon = Engine::Ref<Engine::Image>(&Fill(icon, Engine::Color::white()));
    auto& crown = Element(root, "Crown", {0, -118}, {96, 96});
    SpriteImage(crown, CrownSprite(), Engine::Color::white());
    button->CrownIconLocation = Engine::Ref<Engine::GameObject>(&crown);
    // On the crown alone, so the disc stays still while the crown swells to 1.4 times its size and
    // back within half a second.
    auto* clip = crown.AddComponent<MapClip>();
    Pulse(*clip, 0.5f, 0.4f);
    button->completedPackageAnimation = Engine::Ref<MapClip>(clip);
    NameTag(root, *button);
}

// The disc shows a lock and packageIcon is left unset, so this template gives no place to the
// package's own picture.
void BuildLocked(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = kButtonBox;
    auto* button = root.AddComponent<LockedPackageMapButtonGraphics>();
    auto& disc = Element(root, "Holder", {0, 0}, {kButton, kButton});
    auto& holder = SpriteImage(disc, Sprite(UiSpriteNames::MapNode), UiStyle::Locked);
    button->packButton = Engine::Ref<Engine::Button>(&Tappable(root, holder));
    auto& lock = Element(disc, "Lock", {0, 10}, {110, 110});
    SpriteImage(lock, Sprite(UiSpriteNames::IconLock), UiStyle::LockedInk);
    // The bar hangs directly on the root, not in a group as on the active button, because this
    // template has no second state to swap it with.
    button->progressionSlider = Engine::Ref<Engine::GameObject>(&ProgressBar(root, UiStyle::LockedInk));
    NameTag(root, *button);
}

// The parts of a block's path, named as the block looks them up.
enum class Shape { FullLeft, FullRight, PathLeft, PathRight, Start };

// Bars start in the locked tint, the same look that BuildBlock stores for a path still ahead, so a
// block that has not been styled yet reads as not reached.
Engine::GameObject& Bar(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                        Engine::Vector2 size) {
    auto& bar = Element(parent, name, position, size);
    SpriteImage(bar, Sprite(UiSpriteNames::MapPath), UiStyle::Locked);
    return bar;
}

// Builds the containers for both sides and the middle in any shape and puts bars only where the
// path runs. For the path to join up, a block must be entered on the side where the one below it
// leaves: Start leaves on the right, so FullRight or PathRight fits above it, and FullRight leaves
// on the left, so FullLeft or PathLeft comes next.
void BuildBlock(Engine::GameObject& root, Shape shape) {
    const float h = MapScenes::BlockHeight, half = MapScenes::PathWidth / 2, quarter = MapScenes::PathWidth / 4;
    root.rectTransform.sizeDelta = {UiStyle::CanvasWidth, h};
    // The map's column does not control its children's heights, so the sizeDelta above is the
    // height that shows, while this reports the same height to a layout that asks. Change both
    // together.
    root.AddComponent<Engine::LayoutElement>()->preferredHeight = h;
    auto* block = root.AddComponent<MapBlockGraphics>();
    // Reached and ahead differ only in tint; the three parts of a path get the same pair, so the
    // block shows no seam between parts in the same state.
    const MapBlockGraphics::PathLook reached{Sprite(UiSpriteNames::MapPath), UiStyle::Primary};
    const MapBlockGraphics::PathLook ahead{Sprite(UiSpriteNames::MapPath), UiStyle::Locked};
    block->horizontalCompletedPath = block->verticalCompletedPath = block->endCompletedPath = reached;
    block->horizontalLockedPath = block->verticalLockedPath = block->endLockedPath = ahead;
    auto& left = Element(root, "LeftPath", {-half, 0}, {kPathThick, h});
    auto& leftImages = Element(left, "LeftPathImage", {0, 0}, {kPathThick, h});
    auto& right = Element(root, "RightPath", {half, 0}, {kPathThick, h});
    auto& rightImages = Element(right, "RightPathImage", {0, 0}, {kPathThick, h});
    auto& holder = Element(root, "PackageHolder", {0, 0}, {MapScenes::PathWidth, h});
    auto& middle = Element(holder, "MiddlePathImage", {0, 0}, {MapScenes::PathWidth, kPathThick});
    // A border's first image is the one leaving the block upwards; the second the one coming in.
    const Engine::Vector2 up{0, h / 4}, down{0, -h / 4}, vertical{kPathThick, h / 2 + kPathThick};
    // Adds the bars from..to, both included, out of four slots across the path. If PathWidth were
    // 400, the centres would be -150, -50, 50 and 150 and each bar 144 wide, overlapping its
    // neighbour by 44. The number in the name is the slot and not a running count, so a shape that
    // begins at slot 2 has no bar named 1.
    auto middleBars = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            Bar(middle, "MiddlePathImage" + std::to_string(i), {-half + quarter * (i - 0.5f), 0},
                {quarter + kPathThick, kPathThick});
    };
    // A vertical bar covers one half of the block plus 22 units at either end. With a height of
    // 400 the upper one is centred at 100 and 244 high, from -22 to 222, so it meets the lower bar
    // in the middle and the next block at the edge.
    switch (shape) {
        case Shape::FullLeft:  // in from below on the left, out at the top on the right
            Bar(leftImages, "LeftPathImage2", down, vertical);
            Bar(rightImages, "RightPathImage1", up, vertical);
            middleBars(1, 4);
            break;
        case Shape::FullRight:
            Bar(rightImages, "RightPathImage2", down, vertical);
            Bar(leftImages, "LeftPathImage1", up, vertical);
            middleBars(1, 4);
            break;
        case Shape::PathLeft:  // the path runs up the left side, a branch leads to the packages
            Bar(leftImages, "LeftPathImage1", up, vertical);
            Bar(leftImages, "LeftPathImage2", down, vertical);
            // Slots 1 to 3 carry the branch from the left side past the centre to a quarter of
            // PathWidth right of it, so it also reaches packages placed around the middle.
            middleBars(1, 3);
            break;
        case Shape::PathRight:
            Bar(rightImages, "RightPathImage1", up, vertical);
            Bar(rightImages, "RightPathImage2", down, vertical);
            // The mirror of PathLeft: the branch leaves the right side and ends a quarter of
            // PathWidth left of the centre.
            middleBars(2, 4);
            break;
        case Shape::Start:  // from the first package to the right, then up
            Bar(rightImages, "RightPathImage1", up, vertical);
            // Slots 3 and 4 begin at the centre and run to the right side; there is no lower bar
            // because nothing comes in from below.
            middleBars(3, 4);
            break;
    }
}

void BuildComingSoon(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = {UiStyle::CanvasWidth, 440};
    // Must equal the height set above, for the same reason as in BuildBlock.
    root.AddComponent<Engine::LayoutElement>()->preferredHeight = 440;
    auto& cloud = Element(root, "Cloud", {0, 20}, {720, 360});
    SpriteImage(cloud, Sprite(UiSpriteNames::MapCloud), Engine::Color::white());
    // The title and the line under it, from the cloud's belly down.
    auto* lines = cloud.AddComponent<Engine::VerticalLayoutGroup>();
    // From the cloud's 360 the lines take 130 + 80 + 4 + 60 = 274, which leaves 86 below them.
    // Forced expansion is off so that the two lines stay together instead of spreading over the
    // cloud.
    lines->padding.top = 130;
    lines->spacing = 4;
    lines->childAlignment = TextAnchor::UpperCenter;
    lines->childForceExpandWidth = lines->childForceExpandHeight = false;
    Localized(Label(cloud, "Title", {}, {520, 80}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold),
              "MapComingSoonTitle");
    Localized(Label(cloud, "Body", {}, {520, 60}, UiStyle::CaptionSize, UiStyle::InkSoft), "MapComingSoonBody");
}

// The daily reward button's lid: open while a reward waits, closed (dimmed) until the next one; a
// collect swells the button once before it closes.
std::shared_ptr<const Engine::AnimatorController> DailyRewardAnimator() {
    using Params = MapWidgets::VipDailyRewardsAnimationParams;
    // Built once, on the first call, and shared by the maps built afterwards. That works because
    // the clips capture only numbers and pose whichever object they are given.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddTrigger(Params::Collected);
        c->AddBool(Params::IsClosed);
        auto look = [](std::string name, float seconds, float dim, float swell) {
            Engine::AnimationClip clip;
            clip.name = name;
            clip.length = seconds;
            clip.sample = [seconds, dim, swell](Engine::GameObject& object, float t) {
                // A clip of length 0 is treated as finished at once: k = 1 makes the swell term 0,
                // so Open and Closed hold a steady pose at normal scale. For Collected, t = 0.2 of
                // 0.4 seconds gives k = 0.5 and a scale of 1.2.
                const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
                const float s = 1.0f + swell * 4.0f * k * (1.0f - k);
                object.rectTransform.localScale = {s, s};
                if (auto* face = object.GetComponent<Engine::Image>()) {
                    // The tint is computed from the style's gold and not from the current colour,
                    // so repeated samples do not darken the button further. Alpha is left as it
                    // is.
                    const Engine::Color gold = UiStyle::Gold;
                    face->color = Engine::Color(gold.r * dim, gold.g * dim, gold.b * dim, gold.a);
                }
            };
            return clip;
        };
        c->AddState("Open", look("Open", 0, 1.0f, 0));
        // The closed look keeps 72 percent of each gold channel. The scale is written here too,
        // which clears whatever the collect clip left behind.
        c->AddState("Closed", look("Closed", 0, 0.72f, 0));
        c->AddState(Params::Collected, look(Params::Collected, 0.4f, 1.0f, 0.2f));
        // The trigger and the state share the name Params::Collected. Ruling out a transition to
        // itself keeps a second trigger during the collect from restarting the swell.
        c->AddTransition("", Params::Collected).When(Params::Collected).CanTransitionToSelf(false);
        // The collect ends in Closed whatever IsClosed says. If the flag is still false then, the
        // last transition below takes the button back to Open.
        c->AddTransition(Params::Collected, "Closed").WithExitTime(1.0f);
        c->AddTransition("Open", "Closed").When(Params::IsClosed, true);
        c->AddTransition("Closed", "Open").When(Params::IsClosed, false);
        return c;
    }();
    return controller;
}

// The daily VIP reward in the top bar (every player is VIP here): a gold button with the crown,
// its countdown on a chip over the button's foot while no reward waits.
void DailyRewardButton(Engine::GameObject& bar) {
    auto& button = Element(bar, "VipDailyReward", {}, {UiStyle::IconButtonSize, UiStyle::IconButtonSize});
    button.SetActive(false);  // wakes once wired
    auto& face = SpriteImage(button, Sprite(UiSpriteNames::Button), UiStyle::Gold);
    SpriteImage(Element(button, "Glyph", {0, 12}, {96, 96}), CrownSprite(), Engine::Color::white());
    auto& timer = Element(button, "Timer", {}, {});
    RectAnchors::Pin(timer.rectTransform, TextAnchor::LowerCenter, {150, 52}, {0, -8});
    SpriteImage(timer, Sprite(UiSpriteNames::Chip), UiStyle::Board);
    auto& label = Label(timer, "Time", {0, 2}, {136, 44}, UiStyle::CaptionSize, UiStyle::Ink, Face::Bold);
    // Hidden at first, so no empty countdown shows before the reward component has a time to
    // display.
    timer.SetActive(false);
    auto* animator = button.AddComponent<Engine::Animator>();
    animator->SetController(DailyRewardAnimator());
    auto* reward = button.AddComponent<MapWidgets::VipDailyRewardGraphics>();
    reward->timerContainer = Engine::Ref<Engine::GameObject>(&timer);
    reward->timerLabel = Engine::Ref<Engine::Text>(&label);
    reward->buttonAnimator = Engine::Ref<Engine::Animator>(animator);
    // The raw pointer is fine to capture because the reward component sits on the same button
    // object and goes away with it.
    Tappable(button, face).onClick.AddPermanentListener([reward] { reward->TryToGiveDailyReward(); });
    button.SetActive(true);
}

// A count chip of the top bar: its icon and its count side by side, raised a little on the chip.
Engine::GameObject& CountChip(Engine::GameObject& bar, const std::string& name, float width, float gap) {
    auto& chip = Element(bar, name, {}, {width, 112});
    SpriteImage(chip, Sprite(UiSpriteNames::Chip), UiStyle::Background);
    // The 10 keeps the icon off the chip's rounded end. The 8 at the bottom leaves 104 of the
    // chip's 112 to centre in, which lifts the row by 4.
    Row(chip, gap, TextAnchor::MiddleLeft).padding = {10, 0, 0, 8};
    return chip;
}

// The top bar, left to right: crowns, stars, the daily VIP reward, the shop, how to play; evenly
// spread over a wider screen. Returns the crown the completed package's crown flies to.
Engine::Image& TopBar(Engine::GameObject& root, Campaign::CampaignType type, MapTopHudGraphics*& hud) {
    constexpr float gap = 14;  // between the items and at the bar's ends
    auto& bar = Element(root, "TopBar", {}, {});
    RectAnchors::FillWidth(bar.rectTransform, TextAnchor::UpperCenter, MapScenes::TopBarHeight);
    Fill(bar, UiStyle::Board);
    auto& items = Row(bar, gap, TextAnchor::MiddleCenter);
    items.padding.left = items.padding.right = static_cast<int>(gap);
    // Shares out the spare width among the items; on a screen with none to spare, the gap alone
    // separates them.
    items.childForceExpandWidth = true;
    // Set before the shop button is built below, because its listener copies the pointer at that
    // moment; assigned later, the listener would keep the null that BuildMap started with.
    hud = bar.AddComponent<MapTopHudGraphics>();

    // The crowns won of all: "current / total", the slash tucked between the numbers.
    auto& crowns = CountChip(bar, "Crowns", 300, 10);
    auto& crownIcon = Element(crowns, "CrownIcon", {}, {80, 80});
    auto& holderCrown = SpriteImage(crownIcon, CrownSprite(), Engine::Color::white());
    // The counter must sit on the icon's direct parent: BuildMap finds it by going one step up
    // from the crown icon returned here.
    auto* crownHolder = crowns.AddComponent<CrownHolderGraphics>();
    auto& count = Element(crowns, "Count", {}, {0, 64});
    Row(count, -2, TextAnchor::MiddleLeft);
    // The count is created with no width of its own and takes it from its three labels, so the
    // total follows the slash closely however many digits there are.
    count.AddComponent<Engine::ContentSizeFitter>()->horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    crownHolder->currentCrownsText = Engine::Ref<Engine::Text>(
        &Label(count, "Current", {}, {80, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold));
    Label(count, "Slash", {}, {24, 64}, UiStyle::CounterSize, UiStyle::InkSoft, Face::Bold).text = "/";
    crownHolder->totalCrownsText = Engine::Ref<Engine::Text>(
        &Label(count, "Total", {}, {80, 64}, UiStyle::CounterSize, UiStyle::InkSoft, Face::Bold));

    auto& stars = CountChip(bar, "Stars", 240, 0);
    SpriteImage(Element(stars, "StarIcon", {}, {80, 80}), Sprite(UiSpriteNames::Star), Engine::Color::white());
    auto* starHolder = stars.AddComponent<StarHolderGraphics>();
    // The star counter is told which campaign it belongs to, while the crown counter above takes
    // no type.
    starHolder->type = type;
    starHolder->currentStarsText = Engine::Ref<Engine::Text>(
        &Label(stars, "Current", {}, {120, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold));

    DailyRewardButton(bar);
    // In the daily reward's place while the lifetime VIP offer runs (hidden until then).
    Vip::VipScenes::BuildLifetimeOfferHudButton(bar);
    auto& shop = Element(bar, "Shop", {}, {UiStyle::IconButtonSize, UiStyle::IconButtonSize});
    auto& shopFace = SpriteImage(shop, Sprite(UiSpriteNames::Button), UiStyle::Primary);
    SpriteImage(Element(shop, "Glyph", {0, 8}, {UiStyle::IconGlyphSize, UiStyle::IconGlyphSize}),
                Sprite(UiSpriteNames::Coin), Engine::Color::white());
    Tappable(shop, shopFace).onClick.AddPermanentListener([hud] { hud->OpenShop(); });
    auto& help = Element(bar, "HowToPlay", {}, {UiStyle::IconButtonSize, UiStyle::IconButtonSize});
    auto& helpFace = SpriteImage(help, Sprite(UiSpriteNames::Button), UiStyle::Accent);
    SpriteImage(Element(help, "Glyph", {0, 8}, {UiStyle::IconGlyphSize, UiStyle::IconGlyphSize}),
                Sprite(UiSpriteNames::IconHelp), UiStyle::OnColour);
    auto* helpAction = help.AddComponent<Tutorial::PagedTutorial::PagedTutorialAccessButtonAction>();
    helpAction->CampaignType = type;
    Tappable(help, helpFace).onClick.AddPermanentListener([helpAction] { helpAction->OpenPagedTutorial(); });
    return holderCrown;
}

// Under the bar's ends (the bar itself is full): the VIP button a player who is not VIP sees at the
// left, the settings at the right, and under the VIP button the running pack-VIP offer.
void UnderBarButtons(Engine::GameObject& root, MapTopHudGraphics& hud, Campaign::CampaignType type) {
    // Offsets from an upper anchor are negative downwards, so this distance is negated where it is
    // used.
    const float below = MapScenes::TopBarHeight + UiStyle::Space3;
    auto& vip = Element(root, "Vip", {}, {});
    RectAnchors::Pin(vip.rectTransform, TextAnchor::UpperLeft, {UiStyle::IconButtonSize, UiStyle::IconButtonSize},
                     {UiStyle::Space3, -below});
    auto& vipFace = SpriteImage(vip, Sprite(UiSpriteNames::Button), UiStyle::Gold);
    Label(vip, "Label", {0, 8}, {130, 80}, UiStyle::CounterSize, UiStyle::OnColour, Face::Bold).text = "VIP";
    Tappable(vip, vipFace).onClick.AddPermanentListener([h = &hud] { h->OpenVip(); });
    // Handed to the hud so that it can hide the button for a player who is VIP already.
    hud.vipButton = Engine::Ref<Engine::GameObject>(&vip);
    auto& settings = Element(root, "Settings", {}, {});
    RectAnchors::Pin(settings.rectTransform, TextAnchor::UpperRight, {UiStyle::IconButtonSize, UiStyle::IconButtonSize},
                     {-UiStyle::Space3, -below});
    auto& settingsFace = SpriteImage(settings, Sprite(UiSpriteNames::Button), UiStyle::Secondary);
    SpriteImage(Element(settings, "Glyph", {0, 8}, {UiStyle::IconGlyphSize, UiStyle::IconGlyphSize}),
                Sprite(UiSpriteNames::IconSettings), UiStyle::Ink);
    Tappable(settings, settingsFace).onClick.AddPermanentListener([h = &hud] { h->OpenSettings(); });
    // Hidden while no offer runs; it keeps its place when the VIP button hides.
    if (type == Campaign::CampaignType::Classic) {
        // Pinned with its own size, so only its place is decided here. The offset counts the VIP
        // button's height and a gap on either side of it, which keeps the offer clear of that
        // button.
        auto& offer = Vip::VipScenes::BuildPackVipOfferButton(root).gameObject()->rectTransform;
        RectAnchors::Pin(offer, TextAnchor::UpperLeft, offer.sizeDelta,
                         {10, -(below + UiStyle::IconButtonSize + UiStyle::Space3)});
    }
}

// The classic map's corner buttons over the menu bar: the switch to the expert campaign at the
// right (hidden while there is none) and the surprise level at the left.
void BottomButtons(Engine::GameObject& root) {
    // Added to the safe area's object, where BuildMap looks it up at the end to give it the
    // campaign switch. An expert map has no such component.
    auto* bottom = root.AddComponent<ClassicMapBottomButtons>();
    auto& expert = Element(root, "ExpertCampaign", {}, {});
    // Over the menu bar, level with the surprise level's button.
    RectAnchors::Pin(expert.rectTransform, TextAnchor::LowerRight, {200, 176},
                     {-40, MenuBar::MainMenuBar::Height + 40});
    auto& expertFace = SpriteImage(expert, Sprite(UiSpriteNames::Button), UiStyle::PaintedCell);
    // No listener is added here; the jump itself reaches the component as switchToExpert once the
    // transition exists.
    Tappable(expert, expertFace);
    auto& lock = Element(expert, "Lock", {-40, 12}, {72, 72});
    SpriteImage(lock, Sprite(UiSpriteNames::IconLock), UiStyle::OnColour);
    // The star takes the same place as the lock, so only one of the two can sensibly show at a
    // time; the component gets both to choose from.
    auto& star = Element(expert, "Star", {-40, 12}, {72, 72});
    SpriteImage(star, Sprite(UiSpriteNames::Star), Engine::Color::white());
    bottom->requiredStarsText = Engine::Ref<Engine::Text>(
        &Label(expert, "Stars", {36, 12}, {90, 60}, UiStyle::BodySize, UiStyle::OnColour, Face::Bold));
    bottom->expertCampaignButton = Engine::Ref<Engine::GameObject>(&expert);
    bottom->lockImage = Engine::Ref<Engine::GameObject>(&lock);
    bottom->starImage = Engine::Ref<Engine::GameObject>(&star);
    auto& surprise = Surprise::SurpriseLevelScenes::BuildMapButton(root, {});
    auto& place = surprise.gameObject()->rectTransform;
    RectAnchors::Pin(place, TextAnchor::LowerLeft, place.sizeDelta, {40, MenuBar::MainMenuBar::Height + 40});
    bottom->SurpriseLevelMapButton = Engine::Ref<Surprise::UISurpriseLevelButton>(&surprise);
}

template <class Screen>
void BuildMap(Engine::Scene& scene, const char* rootName, Campaign::CampaignType type) {
    // Done here as well as in RegisterScenes, so a map built directly, such as the expert one,
    // finds its templates.
    MapScenes::RegisterTemplates();
    auto* root = scene.CreateRoot(rootName);
    // MapScenes::Find searches the objects that carry a canvas, so the canvas and the screen
    // component must stay on this same root.
    root->AddComponent<Engine::Canvas>();
    auto& background = Element(*root, "Background", {}, {});
    RectAnchors::Fill(background.rectTransform);
    Fill(background, UiStyle::Background);
    // The map's bars, buttons and path keep to the safe area (the backdrop fills the screen), and
    // follow it when the window changes.
    auto& safe = UI::Stretched(*root, "SafeArea");
    safe.AddComponent<KVKit::KVSafeArea>();

    // The scroll view under the top bar; its content, the blocks' column, grows upwards from the bottom.
    auto& scroll = Element(safe, "Scroll", {}, {});
    RectAnchors::Fill(scroll.rectTransform, {.top = MapScenes::TopBarHeight});
    // Fully transparent, yet it takes the pointer, so a drag that starts between the packages
    // still scrolls the map.
    Fill(scroll, Engine::Color(1, 1, 1, 0)).raycastTarget = true;
    scroll.AddComponent<Engine::RectMask>();
    auto& blocks = Element(scroll, "MapBlocks", {}, {});
    // The height of 0 is only a start: the size fitter below sets it from the blocks' total. The
    // lower anchor keeps the bottom edge in place, so more blocks extend the column upwards.
    RectAnchors::FillWidth(blocks.rectTransform, TextAnchor::LowerCenter, 0);
    auto* column = blocks.AddComponent<Engine::VerticalLayoutGroup>();
    // The blocks keep the heights their builders gave them; with control or forced expansion the
    // column could stretch them and the vertical bars would no longer meet.
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    column->childAlignment = TextAnchor::UpperCenter;
    column->padding.bottom =
        120 + static_cast<int>(MenuBar::MainMenuBar::Height);  // the first package over the menu bar
    blocks.AddComponent<Engine::ContentSizeFitter>()->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scrollRect = scroll.AddComponent<Engine::ScrollRect>();
    scrollRect->content = Engine::Ref<Engine::GameObject>(&blocks);
    scrollRect->horizontal = false;
    // Clamped stops at the first and last block instead of letting the content be pulled past
    // them.
    scrollRect->movementType = Engine::ScrollRect::MovementType::Clamped;

    // Filled in by TopBar through its reference parameter, which is why TopBar must run before the
    // dereference in the next call.
    MapTopHudGraphics* hud = nullptr;
    auto& holderCrown = TopBar(safe, type, hud);
    UnderBarButtons(safe, *hud, type);
    if (type == Campaign::CampaignType::Classic) BottomButtons(safe);

    // The crown's layer over everything: the flying crown, hidden while idle.
    auto& layer = Element(*root, "CrownLayer", {}, {});
    // The layer hangs on the root, not in the safe area, because the tween needs a full-screen
    // layer with its origin in the centre of the screen.
    RectAnchors::Fill(layer.rectTransform);
    layer.AddComponent<Engine::Canvas>()->sortingOrder = 50;
    // Drawn from the crown's large raster: it grows to the middle of the screen, and a small one
    // scaled up there shows blurred.
    auto& flying = Element(layer, "FlyingCrown", {0, 0}, {96, 96});
    auto large = Sprite(UiSpriteNames::CrownLarge);
    // Three steps of fallback: the large crown, then the small crown, then the star.
    auto& flyingImage = SpriteImage(flying, large ? large : CrownSprite(), Engine::Color::white());
    flying.SetActive(false);
    auto* rest = flying.AddComponent<MapClip>();
    Pulse(*rest, 1.0f, 0.18f);
    // On the layer and not on the flying crown, because the crown is inactive between flights and
    // its own components would not be updated then.
    auto* tween = layer.AddComponent<MapPackageCompletedTween>();
    tween->CrownIcon = Engine::Ref<Engine::Image>(&flyingImage);
    tween->CrownAnimation = Engine::Ref<MapClip>(rest);
    tween->HolderCrownIcon = Engine::Ref<Engine::Image>(&holderCrown);
    tween->audioSource = Engine::Ref<Engine::AudioSource>(&CrownSound(layer));
    // The icon's parent is the Crowns chip, which carries the counter. Wrapping the icon in
    // another object would leave this ref empty, and the arriving crown would have no counter to
    // reach.
    if (auto* chip = holderCrown.gameObject()->parent())
        tween->CrownHolder = Engine::Ref<CrownHolderGraphics>(chip->GetComponent<CrownHolderGraphics>());
    // Shortens the class's default of 2 seconds. With the rest pulse of 1 second and the flight to
    // the counter of 0.6, the crown is under way for about 2.4 seconds after it leaves the button.
    tween->CentralizeCrownDuration = 0.8f;
    tween->CrownToHolderDuration = 0.6f;

    // Screen is a template parameter, so a map type must offer all the fields set below under
    // these names, or it does not compile.
    auto* map = root->AddComponent<Screen>();
    map->mainActiveButton = Names::MainActive;
    map->mainLockedButton = Names::MainLocked;
    map->mainCompletedButton = Names::MainCompleted;
    map->extraActiveButton = Names::ExtraActive;
    map->extraLockedButton = Names::ExtraLocked;
    map->extraCompletedButton = Names::ExtraCompleted;
    map->mapBlockFullPathLeft = Names::BlockFullLeft;
    map->mapBlockFullPathRight = Names::BlockFullRight;
    map->mapBlockPathLeft = Names::BlockPathLeft;
    map->mapBlockPathRight = Names::BlockPathRight;
    map->mapBlockStart = Names::BlockStart;
    map->comingSoon = Names::ComingSoon;
    // Found by the names given in TopBar and DailyRewardButton; renaming an element there without
    // changing it here leaves the ref empty and raises no error at build time.
    if (auto* bar = safe.FindChild("TopBar")) {
        map->vipDailyRewardButton = Engine::Ref<Engine::GameObject>(bar->FindChild("VipDailyReward"));
        map->vipOfferLifetimeHudButton = Engine::Ref<Engine::GameObject>(bar->FindChild("VipLifetimeOffer"));
    }
    map->mapBlockParent = Engine::Ref<Engine::GameObject>(&blocks);
    map->scrollRect = Engine::Ref<Engine::GameObject>(&scroll);
    map->packageCompletedTween = Engine::Ref<MapPackageCompletedTween>(tween);
    root->AddComponent<HideLoadingWhenReady>();

    // Last: the switch's cover lies over the whole map.
    auto& transition = CampaignTransition::Build(*root);
    // Null on the expert map, where BottomButtons was not called, so the switch is wired on the
    // classic map only. It has to wait until here because the transition is built last.
    if (auto* bottom = safe.GetComponent<ClassicMapBottomButtons>())
        bottom->switchToExpert = [bottom, &transition] {
            // The transition is captured as the component itself, not as this function's local
            // name for it, so the callback stays valid after BuildMap returns, for as long as the
            // root's objects live.
            bottom->StartRoutine(transition.SwitchToCampaign(Campaign::CampaignType::Expert));
        };
}

}  // namespace

void MapScenes::RegisterTemplates() {
    using Engine::Prefabs;
    // A builder is called with the new root only, so the lambdas fix the extra argument. Nothing
    // is built at this point; the work happens when a template is instantiated.
    Prefabs::Register(Names::MainActive, [](Engine::GameObject& r) { BuildActive(r, false); });
    Prefabs::Register(Names::ExtraActive, [](Engine::GameObject& r) { BuildActive(r, true); });
    // Main and extra packages look alike once completed or while locked, so both names lead to one
    // builder. They stay separate names so that the screen can hold a field for each.
    Prefabs::Register(Names::MainCompleted, BuildCompleted);
    Prefabs::Register(Names::ExtraCompleted, BuildCompleted);
    Prefabs::Register(Names::MainLocked, BuildLocked);
    Prefabs::Register(Names::ExtraLocked, BuildLocked);
    Prefabs::Register(Names::BlockFullLeft, [](Engine::GameObject& r) { BuildBlock(r, Shape::FullLeft); });
    Prefabs::Register(Names::BlockFullRight, [](Engine::GameObject& r) { BuildBlock(r, Shape::FullRight); });
    Prefabs::Register(Names::BlockPathLeft, [](Engine::GameObject& r) { BuildBlock(r, Shape::PathLeft); });
    Prefabs::Register(Names::BlockPathRight, [](Engine::GameObject& r) { BuildBlock(r, Shape::PathRight); });
    Prefabs::Register(Names::BlockStart, [](Engine::GameObject& r) { BuildBlock(r, Shape::Start); });
    Prefabs::Register(Names::ComingSoon, BuildComingSoon);
}

// Returns the first map on an active canvas, classic or expert, or null when none is showing, so
// callers must test the result. Canvases without a map component, such as the crown's layer, are
// passed over.
MapGraphics* MapScenes::Find() {
    for (Engine::Canvas* canvas : Engine::Canvas::ActiveCanvases())
        if (auto* map = canvas->gameObject()->GetComponent<MapGraphics>()) return map;
    return nullptr;
}

void MapScenes::BuildClassicMap(Engine::Scene& scene) {
    BuildMap<ClassicMapGraphics>(scene, "MapClassic", Campaign::CampaignType::Classic);
}

// The same screen without the parts BuildMap keeps for the classic campaign: no pack-VIP offer, no
// corner buttons and so no switch between campaigns.
void MapScenes::BuildExpertMap(Engine::Scene& scene) {
    BuildMap<ExpertMapGraphics>(scene, "MapExpert", Campaign::CampaignType::Expert);
}

// Templates come first so that they are in place before the classic scene can be opened. The
// scene's builder is only stored here and runs when the scene manager needs it.
void MapScenes::RegisterScenes() {
    RegisterTemplates();
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::MapClassic, Constants::SceneNames::MapClassic,
                                        BuildClassicMap);
    ExpertPurchasePopupScene::RegisterScenes();
    // The expert map is built by BuildExpertMap once the game has an expert campaign to register.
}

}  // namespace Quintara::Map
