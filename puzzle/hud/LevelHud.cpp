#include "puzzle/hud/LevelHud.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencySoundNames.h"
#include "puzzle/hud/HudStyle.h"
#include "puzzle/hud/HudWidgets.h"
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

using namespace HudWidgets;

namespace {

using Art::UiSpriteNames;

constexpr int kEffectsSortingOrder = 50;       // over the level, under the popups
constexpr int kSkipTutorialSortingOrder = 70;  // over a tutorial, under the popups
constexpr const char* SkipTutorialButtonLocaleKey = "SkipTutorialButtonLocaleKey";
constexpr const char* SkipLevelButtonLocaleKey = "SkipLevelButtonLocaleKey";

Engine::Color Mix(Engine::Color a, Engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Engine::GameObject& Bar(Engine::GameObject& root, const std::string& name, bool top, float height) {
    auto* bar = Engine::GameObject::Create(name, &root);
    bar->rectTransform.anchorMin = {0, top ? 1.0f : 0.0f};
    bar->rectTransform.anchorMax = {1, top ? 1.0f : 0.0f};
    bar->rectTransform.pivot = {0.5f, top ? 1.0f : 0.0f};
    bar->rectTransform.sizeDelta = {0, height};
    Fill(*bar, HudStyle::Bar, true);  // the board behind a bar takes no touches there
    auto* edge = Engine::GameObject::Create("Edge", bar);
    edge->rectTransform.anchorMin = {0, top ? 0.0f : 1.0f};
    edge->rectTransform.anchorMax = {1, top ? 0.0f : 1.0f};
    edge->rectTransform.sizeDelta = {0, 4};
    Fill(*edge, HudStyle::BarEdge);
    return *bar;
}

Engine::Button& BarIconButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                              Engine::Vector2 position, std::string_view sprite, const std::string& fallback) {
    return IconButton(parent, name, anchor, position, {HudStyle::IconButton, HudStyle::IconButton}, HudStyle::Secondary,
                      sprite, fallback, HudStyle::IconGlyph, HudStyle::Ink);
}

// A white counter pill under the top bar.
Engine::GameObject& Chip(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, float width) {
    auto& chip = Element(parent, name, {0.5f, 0.5f}, position, {width, HudStyle::ChipHeight});
    SpriteFill(chip, UiSpriteNames::Chip, HudStyle::Panel);
    return chip;
}

void BuildBackground(Engine::GameObject& root) {
    // A plain fill under the tiled picture, so no edge pixel ever shows the clear colour.
    auto& base = Stretched(root, "BackgroundBase");
    Fill(base, HudStyle::BackgroundDefault);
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
    background->defaultImage =
        tile(UiSpriteNames::BackgroundDefault, HudStyle::BackgroundDefault, HudStyle::BackgroundPattern);
    background->pencilToolImage = tile(UiSpriteNames::BackgroundPencil, HudStyle::BackgroundDefault,
                                       Mix(HudStyle::BackgroundDefault, HudStyle::Accent, 0.22f));
    background->crossToolImage =
        tile(UiSpriteNames::BackgroundCross, Mix(HudStyle::BackgroundDefault, HudStyle::Danger, 0.05f),
             Mix(HudStyle::BackgroundDefault, HudStyle::Danger, 0.22f));
    // Each tile at its own size in canvas units, drifting slowly: the screen is drawn again only
    // when the picture has moved by a whole texel, a few times a second.
    const float tileUnits = static_cast<float>(background->defaultImage->Width());
    image->uvRect = {0, 0, 1080.0f / tileUnits, 1920.0f / tileUnits};
    background->uvAnimationRate = {-0.03f, -0.03f};
    background->SetBackgroundSprite(background->defaultImage);
}

// The player's coins at the right under the bar: the target of the coin flights.
Engine::GameObject& BuildCoinCounter(Engine::GameObject& area, float row) {
    constexpr float width = 220;
    auto& content =
        Element(area, "CoinCounter", {1, 1}, {-(HudStyle::Margin + width / 2), row}, {width, HudStyle::ChipHeight});
    auto& chip = Chip(content, "Chip", {0, 0}, width);
    auto& icon = Glyph(chip, "Coin", UiSpriteNames::Coin, "\u25CF", {-width / 2 + 44, 2}, 64, Engine::Color::white());
    if (!Art::UiSprites::Get(UiSpriteNames::Coin)) SetGlyphColor(icon, HudStyle::Coin);
    auto& text = Label(chip, "Text", {30, 2}, {140, 64}, Art::UiStyle::CounterSize, HudStyle::Ink, Face::Bold);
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

NonogramTopHud& BuildTopBar(Engine::GameObject& root) {
    // The bar itself, and under it the counters: the time alone, or the lives beside it.
    auto& area = Element(root, "TopHud", {0.5f, 1}, {0, -LevelHud::TopBarHeight / 2}, {1080, LevelHud::TopBarHeight});
    area.rectTransform.anchorMin = {0, 1};
    area.rectTransform.anchorMax = {1, 1};
    area.rectTransform.sizeDelta = {0, LevelHud::TopBarHeight};
    auto* hud = area.AddComponent<NonogramTopHud>();
    auto& bar = Bar(area, "Bar", true, HudStyle::TopBarDrawn);
    bar.rectTransform.anchoredPosition = {0, 0};
    const float middle = -HudStyle::TopBarDrawn / 2;
    const float side = HudStyle::Margin + HudStyle::IconButton / 2;
    hud->pauseButton = Engine::Ref<Engine::Button>(
        &BarIconButton(bar, "PauseButton", {0, 1}, {side, middle}, UiSpriteNames::IconPause, "II"));
    hud->pagedTutorialButton = Engine::Ref<Engine::Button>(
        &BarIconButton(bar, "HelpButton", {1, 1}, {-side, middle}, UiSpriteNames::IconHelp, "?"));
    auto& title = Element(bar, "Title", {0.5f, 1}, {0, middle}, {640, 150});
    hud->packNameText = Engine::Ref<Engine::Text>(
        &Label(title, "PackName", {0, 26}, {640, 64}, Art::UiStyle::HeadingSize, HudStyle::Ink, Face::Bold));
    hud->levelIndexText = Engine::Ref<Engine::Text>(
        &Label(title, "LevelIndex", {0, -30}, {640, 48}, Art::UiStyle::CaptionSize, HudStyle::InkSoft));

    const float row = -(HudStyle::TopBarDrawn + 8 + HudStyle::ChipHeight / 2);
    auto& timerContent = Element(area, "Timer", {0.5f, 1}, {0, row}, {220, HudStyle::ChipHeight});
    hud->timerContent = Engine::Ref<Engine::GameObject>(&timerContent);
    auto& timerChip = Chip(timerContent, "Chip", {0, 0}, 220);
    hud->timer = Engine::Ref<Engine::Text>(
        &Label(timerChip, "Text", {0, 2}, {190, 64}, Art::UiStyle::CounterSize, HudStyle::Ink, Face::Bold));

    auto& timerAltContent = Element(area, "TimerWithLives", {0.5f, 1}, {0, row}, {520, HudStyle::ChipHeight});
    hud->timerContentAlt = Engine::Ref<Engine::GameObject>(&timerAltContent);
    auto& timerAltChip = Chip(timerAltContent, "TimerChip", {134, 0}, 220);
    hud->timerAlt = Engine::Ref<Engine::Text>(
        &Label(timerAltChip, "Text", {0, 2}, {190, 64}, Art::UiStyle::CounterSize, HudStyle::Ink, Face::Bold));
    auto& livesChip = Chip(timerAltContent, "LivesChip", {-122, 0}, 244);
    auto& lives = Element(livesChip, "Lives", {0.5f, 0.5f}, {0, 2}, {220, 64});
    auto* row_ = lives.AddComponent<Engine::HorizontalLayoutGroup>();
    row_->spacing = 8;
    row_->childForceExpandWidth = false;
    row_->childForceExpandHeight = false;
    row_->childAlignment = Engine::TextAnchor::MiddleCenter;
    auto* counter = lives.AddComponent<UIHealthCounter>();
    counter->counterContainer = Engine::Ref<Engine::GameObject>(&lives);
    counter->healthContainerTemplate = [](Engine::GameObject& container) {
        auto& slot = Element(container, "Life", {0.5f, 0.5f}, {0, 0}, {60, 60});
        Glyph(slot, "Empty", UiSpriteNames::LifeEmpty, "\u2665", {0, 0}, 60, Engine::Color::white());
        auto& full = Glyph(slot, "Full", UiSpriteNames::LifeFull, "\u2665", {0, 0}, 60, Engine::Color::white());
        // Without the pictures, the empty heart is a pale one under the full one.
        if (auto* text = slot.FindChild("Empty")->GetComponent<Engine::Text>()) text->color = HudStyle::BarEdge;
        if (auto* text = full.GetComponent<Engine::Text>()) text->color = HudStyle::Life;
        auto* life = slot.AddComponent<UIHealthContainer>();
        life->healthIcon = Engine::Ref<Engine::GameObject>(&full);
        return life;
    };
    hud->healthCounter = Engine::Ref<UIHealthCounter>(counter);
    timerAltContent.SetActive(false);

    hud->currencyCounter = Engine::Ref<Engine::GameObject>(&BuildCoinCounter(area, row));

    // The skip-tutorial button takes the pause button's place while a tutorial runs.
    auto& skip = TextButton(bar, "SkipTutorialButton", {0, 1}, {HudStyle::Margin + 110, middle}, {220, 110},
                            HudStyle::Secondary, SkipTutorialButtonLocaleKey, Art::UiStyle::CaptionSize, HudStyle::Ink);
    // Its own layer over the tutorial's, whose bubble takes taps over the whole screen.
    skip.gameObject()->AddComponent<Engine::Canvas>()->sortingOrder = kSkipTutorialSortingOrder;
    hud->skipTutorialButton = Engine::Ref<Engine::Button>(&skip);
    skip.gameObject()->SetActive(false);
    return *hud;
}

NonogramBottomHud& BuildBottomBar(Engine::GameObject& root) {
    auto& bar = Bar(root, "BottomHud", false, HudStyle::BottomBarDrawn);
    auto* hud = bar.AddComponent<NonogramBottomHud>();
    const float middle = HudStyle::BottomBarDrawn / 2;
    auto& holder = Element(bar, "ToolHolder", {0.5f, 0}, {0, middle}, {2 * HudStyle::ToolButtonWidth + 40, 200});
    hud->toolsHolderImage = Engine::Ref<Engine::Image>(&SpriteFill(holder, UiSpriteNames::Chip, HudStyle::ToolWell));
    const Engine::Vector2 tool{HudStyle::ToolButtonWidth, HudStyle::ToolButtonHeight};
    hud->pencilTool = Engine::Ref<Engine::Button>(&IconButton(holder, "PencilTool", {0.5f, 0.5f}, {-104, 4}, tool,
                                                              HudStyle::Accent, UiSpriteNames::IconPencil, "\u270E",
                                                              HudStyle::IconGlyph, HudStyle::OnColour));
    hud->crossTool = Engine::Ref<Engine::Button>(&IconButton(holder, "CrossTool", {0.5f, 0.5f}, {104, 4}, tool,
                                                             HudStyle::Secondary, UiSpriteNames::IconCross, "\u2715",
                                                             HudStyle::IconGlyph, HudStyle::Ink));
    const float side = 540 - HudStyle::Margin - HudStyle::IconButton / 2;
    hud->zoomButton = Engine::Ref<Engine::Button>(
        &BarIconButton(bar, "ZoomButton", {0.5f, 0}, {-side, middle}, UiSpriteNames::IconZoomIn, "+"));
    hud->undoButton = Engine::Ref<Engine::Button>(
        &BarIconButton(bar, "UndoButton", {0.5f, 0}, {side, middle}, UiSpriteNames::IconUndo, "\u21B6"));
    hud->undoButton->interactable = false;

    // The skip offer's button, over the bar at the zoom button's side (the powerups take the
    // other); it hides itself at once.
    constexpr float skipWidth = 320;
    auto& skipHolder = Element(bar, "SkipLevel", {0.5f, 0},
                               {-540 + HudStyle::Margin + skipWidth / 2, HudStyle::BottomBarDrawn + 24 + 110 / 2.0f},
                               {skipWidth, 110});
    auto& skipButton = GlyphTextButton(skipHolder, "SkipLevelButton", {0.5f, 0.5f}, {0, 0}, {skipWidth, 110},
                                       HudStyle::Primary, UiSpriteNames::IconSkip, SkipLevelButtonLocaleKey,
                                       Art::UiStyle::CaptionSize, HudStyle::OnColour);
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
    auto& band = Element(splash, "Band", {0.5f, 0.5f}, {0, 0}, {1080, 260});
    band.rectTransform.anchorMin = {0, 0.5f};
    band.rectTransform.anchorMax = {1, 0.5f};
    band.rectTransform.sizeDelta = {0, 260};
    Fill(band, Engine::Color{HudStyle::Accent.r, HudStyle::Accent.g, HudStyle::Accent.b, 0.92f});
    Glyph(band, "Burst", UiSpriteNames::SplashBurst, "", {0, 0}, 384, Engine::Color{1, 1, 1, 0.35f});
    effects->splashText =
        Engine::Ref<Engine::Text>(&Label(band, "Name", {0, 0}, {980, 140}, 76, HudStyle::OnColour, Face::Bold));
    effects->splash = Engine::Ref<Engine::CanvasGroup>(group);
    splash.SetActive(false);

    auto& hand = Element(layer, "TouchHand", {0.5f, 0.5f}, {0, -160}, {160, 192});
    if (auto picture = Art::UiSprites::Get(UiSpriteNames::Hand)) {
        auto& image = Fill(hand, Engine::Color::white());
        image.sprite = std::move(picture);
    } else {
        Label(hand, "Glyph", {0, 0}, {200, 200}, 150, HudStyle::Ink).text = "\u261D";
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
