#include "puzzle/hud/LevelHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "puzzle/hud/HudStyle.h"
#include "puzzle/hud/HudWidgets.h"
#include "puzzle/hud/LevelPopupScenes.h"
#include "puzzle/hud/NonogramAudio.h"
#include "puzzle/hud/NonogramBackground.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/hud/NonogramTopHud.h"
#include "puzzle/lives/UIHealthCounter.h"
#include "puzzle/powerups/PowerupEffectsGraphics.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/screen/ApplicationHooks.h"
#include "puzzle/screen/NonogramGraphics.h"

namespace Quintara::Nonogram {

using namespace HudWidgets;

namespace {

constexpr int kEffectsSortingOrder = 50;  // over the level, under the popups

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
    Fill(*edge, Engine::ColorFromBytes(226, 222, 238));
    return *bar;
}

Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                           Engine::Vector2 position, const std::string& glyph, int size) {
    return TextButton(parent, name, anchor, position, {HudStyle::IconButton, HudStyle::IconButton}, HudStyle::Button,
                      "", glyph, size, HudStyle::Ink);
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
    background->defaultImage = NonogramBackground::Pattern(HudStyle::BackgroundDefault,
                                                           Mix(HudStyle::BackgroundDefault, HudStyle::Ink, 0.06f));
    background->pencilToolImage = NonogramBackground::Pattern(HudStyle::BackgroundPencil,
                                                              Mix(HudStyle::BackgroundPencil, HudStyle::Accent, 0.12f));
    background->crossToolImage =
        NonogramBackground::Pattern(HudStyle::BackgroundCross, Mix(HudStyle::BackgroundCross, HudStyle::Danger, 0.12f));
    // A tile about 160 units wide whatever the screen, drifting slowly: the screen is drawn
    // again only when the picture has moved by a whole texel, a few times a second.
    image->uvRect = {0, 0, 1080.0f / 160.0f, 1920.0f / 160.0f};
    background->uvAnimationRate = {-0.03f, -0.03f};
    background->SetBackgroundSprite(background->defaultImage);
}

NonogramTopHud& BuildTopBar(Engine::GameObject& root) {
    auto& bar = Bar(root, "TopHud", true, LevelHud::TopBarHeight);
    auto* hud = bar.AddComponent<NonogramTopHud>();
    hud->pauseButton = Engine::Ref<Engine::Button>(&IconButton(bar, "PauseButton", {0, 1}, {105, -100}, "II", 52));
    hud->pagedTutorialButton =
        Engine::Ref<Engine::Button>(&IconButton(bar, "HelpButton", {1, 1}, {-105, -100}, "?", 60));

    auto& title = Element(bar, "Title", {0.5f, 1}, {0, -100}, {700, 150});
    hud->packNameText =
        Engine::Ref<Engine::Text>(&Label(title, "PackName", {0, 32}, {700, 72}, HudStyle::TitleSize, HudStyle::Ink));
    hud->levelIndexText = Engine::Ref<Engine::Text>(
        &Label(title, "LevelIndex", {0, -34}, {700, 54}, HudStyle::SmallSize, HudStyle::InkSoft));

    // The timer alone, or beside the life icons when lives are on.
    auto& timerContent = Element(bar, "Timer", {0.5f, 1}, {0, -228}, {260, 72});
    Fill(timerContent, HudStyle::Button);
    hud->timerContent = Engine::Ref<Engine::GameObject>(&timerContent);
    hud->timer = Engine::Ref<Engine::Text>(&Label(timerContent, "Text", {0, 0}, {240, 64}, 44, HudStyle::Ink));

    auto& timerAltContent = Element(bar, "TimerWithLives", {0.5f, 1}, {0, -228}, {620, 72});
    hud->timerContentAlt = Engine::Ref<Engine::GameObject>(&timerAltContent);
    auto& timerAltPill = Element(timerAltContent, "TimerPill", {0.5f, 0.5f}, {180, 0}, {240, 72});
    Fill(timerAltPill, HudStyle::Button);
    hud->timerAlt = Engine::Ref<Engine::Text>(&Label(timerAltPill, "Text", {0, 0}, {220, 64}, 44, HudStyle::Ink));
    auto& lives = Element(timerAltContent, "Lives", {0.5f, 0.5f}, {-130, 0}, {340, 72});
    auto* row = lives.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 6;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    row->childAlignment = Engine::TextAnchor::MiddleCenter;
    auto* counter = lives.AddComponent<UIHealthCounter>();
    counter->counterContainer = Engine::Ref<Engine::GameObject>(&lives);
    counter->healthContainerTemplate = [](Engine::GameObject& container) {
        auto& slot = Element(container, "Life", {0.5f, 0.5f}, {0, 0}, {70, 72});
        Label(slot, "Empty", {0, 0}, {70, 72}, 60, HudStyle::LifeLost).text = "\u2665";
        auto& full = Label(slot, "Full", {0, 0}, {70, 72}, 60, HudStyle::Life);
        full.text = "\u2665";
        auto* life = slot.AddComponent<UIHealthContainer>();
        life->healthIcon = Engine::Ref<Engine::GameObject>(full.gameObject());
        return life;
    };
    hud->healthCounter = Engine::Ref<UIHealthCounter>(counter);
    timerAltContent.SetActive(false);
    return *hud;
}

NonogramBottomHud& BuildBottomBar(Engine::GameObject& root) {
    auto& bar = Bar(root, "BottomHud", false, LevelHud::BottomBarHeight);
    auto* hud = bar.AddComponent<NonogramBottomHud>();
    auto& holder = Element(bar, "ToolHolder", {0.5f, 0}, {0, 150}, {440, 180});
    hud->toolsHolderImage = Engine::Ref<Engine::Image>(&Fill(holder, HudStyle::Button));
    hud->pencilTool =
        Engine::Ref<Engine::Button>(&TextButton(holder, "PencilTool", {0.5f, 0.5f}, {-108, 0}, {200, 150},
                                                HudStyle::Accent, "", "\u270E", 84, HudStyle::AccentText));
    hud->crossTool = Engine::Ref<Engine::Button>(&TextButton(holder, "CrossTool", {0.5f, 0.5f}, {108, 0}, {200, 150},
                                                             Engine::Color::clear(), "", "\u2715", 76, HudStyle::Ink));
    hud->zoomButton = Engine::Ref<Engine::Button>(&TextButton(bar, "ZoomButton", {0.5f, 0}, {-380, 150}, {150, 150},
                                                              HudStyle::Button, "", "+", 84, HudStyle::Ink));
    hud->undoButton = Engine::Ref<Engine::Button>(&TextButton(bar, "UndoButton", {0.5f, 0}, {380, 150}, {150, 150},
                                                              HudStyle::Button, "", "\u21B6", 84, HudStyle::Ink));
    hud->undoButton->interactable = false;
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
    effects->splashText = Engine::Ref<Engine::Text>(&Label(band, "Name", {0, 0}, {980, 140}, 76, HudStyle::AccentText));
    effects->splash = Engine::Ref<Engine::CanvasGroup>(group);
    splash.SetActive(false);

    auto& hand = Element(layer, "TouchHand", {0.5f, 0.5f}, {0, -120}, {200, 200});
    auto& glyph = Label(hand, "Glyph", {0, 0}, {200, 200}, 150, HudStyle::Ink);
    glyph.text = "\u261D";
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
}

}  // namespace Quintara::Nonogram
