#include "puzzle/hud/LevelHud.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencySoundNames.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/hud/LevelPopupScenes.h"
#include "puzzle/hud/NonogramAudio.h"
#include "puzzle/hud/NonogramBackground.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/hud/NonogramTopHud.h"
#include "puzzle/lives/UIHealthCounter.h"
#include "puzzle/powerups/PowerupEffectsGraphics.h"
#include "puzzle/powerups/PowerupSelectorScene.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/screen/ApplicationHooks.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/skiplevel/UISkipLevelButton.h"

namespace Quintara::Nonogram {

using namespace UI;

namespace {

using Art::UiSpriteNames;
using Art::UiStyle;
using Engine::RectAnchors;
using Engine::TextAnchor;

constexpr int kEffectsSortingOrder = 50;       // over the level, under the popups
constexpr int kSkipTutorialSortingOrder = 70;  // over a tutorial, under the popups
constexpr const char* SkipTutorialButtonLocaleKey = "SkipTutorialButtonLocaleKey";
constexpr const char* SkipLevelButtonLocaleKey = "SkipLevelButtonLocaleKey";

Engine::Color Mix(Engine::Color a, Engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// A band across the screen's top or bottom edge; its edge line straddles the side towards the level.
Engine::GameObject& Bar(Engine::GameObject& root, const std::string& name, bool top, float height) {
    auto* bar = Engine::GameObject::Create(name, &root);
    RectAnchors::FillWidth(bar->rectTransform, top ? TextAnchor::UpperCenter : TextAnchor::LowerCenter, height);
    Fill(*bar, UiStyle::Board, true);  // the board behind a bar takes no touches there
    constexpr float line = 4;
    auto* edge = Engine::GameObject::Create("Edge", bar);
    if (top)
        RectAnchors::FillWidth(edge->rectTransform, TextAnchor::LowerCenter, line, {.bottom = -line / 2});
    else
        RectAnchors::FillWidth(edge->rectTransform, TextAnchor::UpperCenter, line, {.top = -line / 2});
    Fill(*edge, UiStyle::GridLine);
    return *bar;
}

// A button at one end of a bar, the screen margin in from the side. The ends are pinned rather
// than laid out in a row: a tutorial hides some of a bar's buttons, and the others keep their place.
Engine::Button& BarEndButton(Engine::GameObject& bar, const std::string& name, TextAnchor end, std::string_view sprite,
                             const std::string& fallback) {
    auto& button = IconButton(bar, name, {}, sprite, UiStyle::Secondary, UiStyle::Ink, {.fallback = fallback});
    const float inset = end == TextAnchor::MiddleLeft ? UiStyle::ScreenMargin : -UiStyle::ScreenMargin;
    PinAt(*button.gameObject(), end, {inset, 0});
    return button;
}

// A white counter pill under the top bar.
Engine::GameObject& Chip(Engine::GameObject& parent, const std::string& name, float width) {
    auto& chip = Element(parent, name, {}, {width, UiStyle::CounterChipHeight});
    SpriteImage(chip, UiSpriteNames::Chip, UiStyle::Board);
    return chip;
}

void BuildBackground(Engine::GameObject& root) {
    // A plain fill under the tiled picture, so no edge pixel ever shows the clear colour.
    auto& base = Stretched(root, "BackgroundBase");
    Fill(base, UiStyle::Background);
    auto& object = Stretched(base, "Background");
    base.SetAsFirstSibling();
    auto* image = object.AddComponent<Engine::RawImage>();
    image->raycastTarget = false;
    auto* background = object.AddComponent<NonogramBackground>();
    background->image = Engine::Ref<Engine::RawImage>(image);
    // The game's backdrop tiles; drawn patterns stand in for a missing one.
    auto tile = [](std::string_view name, Engine::Color plain, Engine::Color dots) {
        if (auto sprite = Art::UiSprites::Get(name)) return sprite->GetTexture();
        return NonogramBackground::Pattern(plain, dots);
    };
    background->defaultImage = tile(UiSpriteNames::BackgroundDefault, UiStyle::Background, UiStyle::BackgroundPattern);
    background->pencilToolImage =
        tile(UiSpriteNames::BackgroundPencil, UiStyle::Background, Mix(UiStyle::Background, UiStyle::Accent, 0.22f));
    background->crossToolImage = tile(UiSpriteNames::BackgroundCross, Mix(UiStyle::Background, UiStyle::Danger, 0.05f),
                                      Mix(UiStyle::Background, UiStyle::Danger, 0.22f));
    // Each tile at its own size in canvas units on a screen of any shape, drifting slowly: the
    // screen is drawn again only when the picture has moved by a whole texel, a few times a second.
    const float tileUnits = static_cast<float>(background->defaultImage->Width());
    image->tileSize = Engine::Vector2{tileUnits, tileUnits};
    background->uvAnimationRate = {-0.03f, -0.03f};
    background->SetBackgroundSprite(background->defaultImage);
}

// The player's coins at the right end of the counters' row: the target of the coin flights.
Engine::GameObject& BuildCoinCounter(Engine::GameObject& counters) {
    constexpr float width = 220;
    auto& content = Element(counters, "CoinCounter", {}, {width, UiStyle::CounterChipHeight});
    PinAt(content, TextAnchor::MiddleRight, {-UiStyle::ScreenMargin, 0});
    auto& chip = Chip(content, "Chip", width);
    auto& icon = Glyph(chip, "Coin", UiSpriteNames::Coin, "\u25CF", {-width / 2 + 44, 2}, 64, Engine::Color::white());
    if (!Art::UiSprites::Get(UiSpriteNames::Coin)) SetGlyphColor(icon, UiStyle::Gold);
    auto& text = Label(chip, "Text", {30, 2}, {140, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    auto* sound = content.AddComponent<Audio::SoundComponent>();
    sound->soundNames = {{Currency::CurrencySoundNames::CounterUpdateSound}};
    sound->additively = true;
    auto* holder = content.AddComponent<Currency::CurrencyHolderGraphics>();
    holder->CurrencyIcon = Engine::Ref<Engine::GameObject>(&icon);
    holder->currencyText = Engine::Ref<Engine::Text>(&text);
    holder->currencyImageSoundComponent = Engine::Ref<Audio::SoundComponent>(sound);
    text.text = std::to_string(holder->CurrentValue());
    return content;
}

// The timer's pill: its time raised a little on the chip.
Engine::Text& TimerChip(Engine::GameObject& parent, const std::string& name) {
    auto& chip = Chip(parent, name, 220);
    return Label(chip, "Text", {0, 2}, {190, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
}

// The lives' pill: a heart for each life, side by side.
UIHealthCounter& LivesChip(Engine::GameObject& parent) {
    auto& chip = Chip(parent, "LivesChip", 244);
    auto& lives = Element(chip, "Lives", {0, 2}, {220, 64});
    auto* hearts = lives.AddComponent<Engine::HorizontalLayoutGroup>();
    hearts->spacing = 8;
    hearts->childForceExpandWidth = false;
    hearts->childForceExpandHeight = false;
    hearts->childAlignment = TextAnchor::MiddleCenter;
    auto* counter = lives.AddComponent<UIHealthCounter>();
    counter->counterContainer = Engine::Ref<Engine::GameObject>(&lives);
    counter->healthContainerTemplate = [](Engine::GameObject& container) {
        auto& slot = Element(container, "Life", {}, {60, 60});
        Glyph(slot, "Empty", UiSpriteNames::LifeEmpty, "\u2665", {0, 0}, 60, Engine::Color::white());
        auto& full = Glyph(slot, "Full", UiSpriteNames::LifeFull, "\u2665", {0, 0}, 60, Engine::Color::white());
        // Without the pictures, the empty heart is a pale one under the full one.
        if (auto* text = slot.FindChild("Empty")->GetComponent<Engine::Text>()) text->color = UiStyle::GridLine;
        if (auto* text = full.GetComponent<Engine::Text>()) text->color = UiStyle::Heart;
        auto* life = slot.AddComponent<UIHealthContainer>();
        life->healthIcon = Engine::Ref<Engine::GameObject>(&full);
        return life;
    };
    return *counter;
}

NonogramTopHud& BuildTopBar(Engine::GameObject& root) {
    // The bar itself, and under it the counters' row: the time alone, or the lives beside it, in the
    // middle and the coins at the right.
    auto& area = Element(root, "TopHud", {}, {});
    RectAnchors::FillWidth(area.rectTransform, TextAnchor::UpperCenter, LevelHud::TopBarHeight);
    auto* hud = area.AddComponent<NonogramTopHud>();
    auto& bar = Bar(area, "Bar", true, UiStyle::TopBarHeight);
    hud->pauseButton = Engine::Ref<Engine::Button>(
        &BarEndButton(bar, "PauseButton", TextAnchor::MiddleLeft, UiSpriteNames::IconPause, "II"));
    hud->pagedTutorialButton = Engine::Ref<Engine::Button>(
        &BarEndButton(bar, "HelpButton", TextAnchor::MiddleRight, UiSpriteNames::IconHelp, "?"));
    // The package's name over the level's line, the pair a little above the bar's middle.
    auto& title = Element(bar, "Title", {}, {});
    RectAnchors::Pin(title.rectTransform, TextAnchor::MiddleCenter, {640, 112}, {0, 2});
    auto* lines = title.AddComponent<Engine::VerticalLayoutGroup>();
    lines->childAlignment = TextAnchor::UpperCenter;
    lines->childForceExpandWidth = lines->childForceExpandHeight = false;
    hud->packNameText = Engine::Ref<Engine::Text>(
        &Label(title, "PackName", {}, {640, 64}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold));
    hud->levelIndexText =
        Engine::Ref<Engine::Text>(&Label(title, "LevelIndex", {}, {640, 48}, UiStyle::CaptionSize, UiStyle::InkSoft));

    auto& counters = Element(area, "Counters", {}, {});
    RectAnchors::FillWidth(counters.rectTransform, TextAnchor::UpperCenter, UiStyle::CounterChipHeight,
                           {.top = UiStyle::TopBarHeight + UiStyle::Space1});
    auto& timerContent = Element(counters, "Timer", {}, {220, UiStyle::CounterChipHeight});
    hud->timerContent = Engine::Ref<Engine::GameObject>(&timerContent);
    hud->timer = Engine::Ref<Engine::Text>(&TimerChip(timerContent, "Chip"));

    // The lives and the timer side by side, the pair centred.
    auto& timerAltContent = Element(counters, "TimerWithLives", {}, {0, UiStyle::CounterChipHeight});
    auto* pair = timerAltContent.AddComponent<Engine::HorizontalLayoutGroup>();
    pair->spacing = UiStyle::HudGap;
    pair->childAlignment = TextAnchor::MiddleCenter;
    pair->childForceExpandWidth = pair->childForceExpandHeight = false;
    timerAltContent.AddComponent<Engine::ContentSizeFitter>()->horizontalFit =
        Engine::ContentSizeFitter::FitMode::PreferredSize;
    hud->timerContentAlt = Engine::Ref<Engine::GameObject>(&timerAltContent);
    hud->healthCounter = Engine::Ref<UIHealthCounter>(&LivesChip(timerAltContent));
    hud->timerAlt = Engine::Ref<Engine::Text>(&TimerChip(timerAltContent, "TimerChip"));
    timerAltContent.SetActive(false);

    hud->currencyCounter = Engine::Ref<Engine::GameObject>(&BuildCoinCounter(counters));

    // The skip-tutorial button takes the pause button's place while a tutorial runs.
    auto& skip = TextButton(bar, "SkipTutorialButton", {}, {220, 110}, UiStyle::Secondary, SkipTutorialButtonLocaleKey,
                            UiStyle::CaptionSize, UiStyle::Ink);
    PinAt(*skip.gameObject(), TextAnchor::MiddleLeft, {UiStyle::ScreenMargin, 0});
    // Its own layer over the tutorial's, whose bubble takes taps over the whole screen.
    skip.gameObject()->AddComponent<Engine::Canvas>()->sortingOrder = kSkipTutorialSortingOrder;
    hud->skipTutorialButton = Engine::Ref<Engine::Button>(&skip);
    skip.gameObject()->SetActive(false);
    return *hud;
}

NonogramBottomHud& BuildBottomBar(Engine::GameObject& root) {
    // Zoom at the left end, the tools in the middle, undo at the right end.
    auto& bar = Bar(root, "BottomHud", false, UiStyle::BottomBarHeight);
    auto* hud = bar.AddComponent<NonogramBottomHud>();
    hud->zoomButton = Engine::Ref<Engine::Button>(
        &BarEndButton(bar, "ZoomButton", TextAnchor::MiddleLeft, UiSpriteNames::IconZoomIn, "+"));

    // The tools side by side in their well, from its left: the pencil keeps its place when the
    // cross hides.
    constexpr int wellPadding = 16, toolGap = 8;
    auto& holder = Element(bar, "ToolHolder", {}, {2 * UiStyle::ToolButtonWidth + 2 * wellPadding + toolGap, 200});
    hud->toolsHolderImage = Engine::Ref<Engine::Image>(&SpriteImage(holder, UiSpriteNames::Chip, UiStyle::ToolWell));
    auto* tools = holder.AddComponent<Engine::HorizontalLayoutGroup>();
    tools->padding = {wellPadding, wellPadding, 8, wellPadding};  // a little above the well's middle
    tools->spacing = toolGap;
    tools->childAlignment = TextAnchor::MiddleLeft;
    tools->childForceExpandWidth = tools->childForceExpandHeight = false;
    const Engine::Vector2 tool{UiStyle::ToolButtonWidth, UiStyle::ToolButtonHeight};
    hud->pencilTool =
        Engine::Ref<Engine::Button>(&IconButton(holder, "PencilTool", {}, UiSpriteNames::IconPencil, UiStyle::Accent,
                                                UiStyle::OnColour, {.size = tool, .fallback = "\u270E"}));
    hud->crossTool =
        Engine::Ref<Engine::Button>(&IconButton(holder, "CrossTool", {}, UiSpriteNames::IconCross, UiStyle::Secondary,
                                                UiStyle::Ink, {.size = tool, .fallback = "\u2715"}));

    hud->undoButton = Engine::Ref<Engine::Button>(
        &BarEndButton(bar, "UndoButton", TextAnchor::MiddleRight, UiSpriteNames::IconUndo, "\u21B6"));
    hud->undoButton->interactable = false;

    // The skip offer's button, over the bar at the zoom button's side (the powerups take the
    // other); it hides itself at once.
    const Engine::Vector2 skipSize{320, 110};
    auto& skipHolder = Element(bar, "SkipLevel", {}, skipSize);
    PinAt(skipHolder, TextAnchor::LowerLeft, {UiStyle::ScreenMargin, UiStyle::BottomBarHeight + UiStyle::HudGap});
    auto& skipButton =
        GlyphTextButton(skipHolder, "SkipLevelButton", {}, skipSize, UiStyle::Primary, UiSpriteNames::IconSkip,
                        SkipLevelButtonLocaleKey, UiStyle::CaptionSize, UiStyle::OnColour);
    auto* skip = skipHolder.AddComponent<UISkipLevelButton>();
    skip->skipLevelButton = Engine::Ref<Engine::Button>(&skipButton);
    hud->skipLevelButton = Engine::Ref<UISkipLevelButton>(skip);
    return *hud;
}

PowerupEffectsGraphics& BuildPowerupEffects(Engine::GameObject& root) {
    auto& layer = Stretched(root, "PowerupEffects");
    layer.AddComponent<Engine::Canvas>()->sortingOrder = kEffectsSortingOrder;
    auto* effects = layer.AddComponent<PowerupEffectsGraphics>();

    auto& splash = Stretched(layer, "Splash");
    auto* group = splash.AddComponent<Engine::CanvasGroup>();
    group->blocksRaycasts = false;
    auto& band = Element(splash, "Band", {}, {});
    RectAnchors::FillWidth(band.rectTransform, TextAnchor::MiddleCenter, 260);
    Fill(band, Engine::Color{UiStyle::Accent.r, UiStyle::Accent.g, UiStyle::Accent.b, 0.92f});
    Glyph(band, "Burst", UiSpriteNames::SplashBurst, "", {0, 0}, 384, Engine::Color{1, 1, 1, 0.35f});
    effects->splashText =
        Engine::Ref<Engine::Text>(&Label(band, "Name", {0, 0}, {980, 140}, 76, UiStyle::OnColour, Face::Bold));
    effects->splash = Engine::Ref<Engine::CanvasGroup>(group);
    splash.SetActive(false);

    auto& hand = Element(layer, "TouchHand", {0, -160}, {160, 192});
    if (auto picture = Art::UiSprites::Get(UiSpriteNames::Hand)) {
        auto& image = Fill(hand, Engine::Color::white());
        image.sprite = std::move(picture);
    } else {
        Label(hand, "Glyph", {0, 0}, {200, 200}, 150, UiStyle::Ink).text = "\u261D";
    }
    effects->touchHand = Engine::Ref<Engine::GameObject>(&hand);
    hand.SetActive(false);
    return *effects;
}

}  // namespace

void LevelHud::Build(Engine::GameObject& canvasRoot, NonogramGraphics& screen) {
    LevelPopupScenes::RegisterScenes();
    BuildBackground(canvasRoot);
    screen.topHud = Engine::Ref<NonogramTopHudGraphics>(&BuildTopBar(canvasRoot));
    screen.bottomHud = Engine::Ref<NonogramBottomHudGraphics>(&BuildBottomBar(canvasRoot));

    auto* services = Engine::GameObject::Create("LevelServices", &canvasRoot);
    screen.applicationHooks = Engine::Ref<ApplicationHooks>(services->AddComponent<ApplicationHooks>());
    services->AddComponent<NonogramAudio>()->AddDefaultSounds();
    auto* powerups = services->AddComponent<PowerupSystemGraphics>();
    powerups->SceneEffects = Engine::Ref<PowerupSceneEffects>(&BuildPowerupEffects(canvasRoot));
    screen.powerupSystem = Engine::Ref<PowerupSystemGraphics>(powerups);
    screen.powerupSelector =
        Engine::Ref<PowerupSelectorGraphics>(&PowerupSelectorScene::Build(canvasRoot, screen, *powerups));
}

}  // namespace Quintara::Nonogram
