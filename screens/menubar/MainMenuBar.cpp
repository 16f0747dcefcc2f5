#include "screens/menubar/MainMenuBar.h"

#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "framework/ui/KVSafeArea.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/menubar/DailyLevelButtonGraphics.h"
#include "screens/menubar/MenuBarRowFit.h"
#include "screens/menubar/UIEventMainMenuButton.h"
#include "screens/menubar/UIMainMenu.h"
#include "screens/menubar/UISpecialMenuButton.h"
#include "screens/surprise/SurpriseLevelScenes.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::MenuBar {

using Art::UiSpriteNames;
using Art::UiStyle;
using Campaign::CampaignType;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

// Four campaign buttons side by side fit the bar's row (1080 less the margins).
constexpr Engine::Vector2 kButton{246, 208};
constexpr Engine::Vector2 kFace{230, 184};
// A small margin each side keeps a long name ("Überraschung") off the face's edges without
// shrinking it much.
constexpr float kLabelWidth = kFace.x - 24;
// On the face: the glyph this far below its top, the name this far above its foot.
constexpr float kGlyphTop = 18, kNameBottom = 16;

struct GlyphAndName {
    Engine::Image* glyph;
    Engine::Text* name;
};

// The campaign's glyph at the top of a face and its name at the foot; each keeps its place while
// the other hides.
GlyphAndName GlyphOverName(Engine::GameObject& face, std::string_view glyph, Engine::Color glyphInk,
                           const std::string& key, Engine::Color nameInk) {
    auto& icon = Element(face, "Icon", {}, {});
    RectAnchors::Pin(icon.rectTransform, TextAnchor::UpperCenter, {UiStyle::IconGlyphSize, UiStyle::IconGlyphSize},
                     {0, -kGlyphTop});
    auto& image = SpriteImage(icon, glyph, glyphInk);
    auto& name = LocalizedLabel(face, "Name", key, {}, {}, UiStyle::CaptionSize, nameInk, Face::Bold);
    RectAnchors::Pin(name.gameObject()->rectTransform, TextAnchor::LowerCenter, {kLabelWidth, 48}, {0, kNameBottom});
    return {&image, &name};
}

// One campaign button: a soft backing with the campaign's glyph and name; selected, an Accent
// face in OnColour; locked, the lock and the stars the campaign needs.
template <class Button>
Button& CampaignButton(Engine::GameObject& row, const std::string& name, CampaignType type, std::string_view glyph,
                       const std::string& key) {
    auto& root = Element(row, name, {}, kButton);
    auto* button = root.AddComponent<Button>();
    button->campaign = type;
    button->enableBG = {Art::UiSprites::Get(UiSpriteNames::Button), UiStyle::Background};
    button->disabledBG = {Art::UiSprites::Get(UiSpriteNames::Button), UiStyle::Locked};
    auto& face = Element(root, "Background", {}, kFace);
    auto& background = SpriteImage(face, UiSpriteNames::Button, UiStyle::Background, true);
    button->buttonBG = Engine::Ref<Engine::Image>(&background);
    auto* control = root.AddComponent<Engine::Button>();
    control->targetGraphic = Engine::Ref<Engine::Graphic>(&background);
    control->colors = UiStyle::ButtonStates();
    button->button = Engine::Ref<Engine::Button>(control);

    auto& unselected = Element(root, "UnSelected", {}, kFace);
    button->unSelectedIcon =
        Engine::Ref<Engine::Image>(GlyphOverName(unselected, glyph, UiStyle::Ink, key, UiStyle::InkSoft).glyph);
    button->unSelectedGroup = Engine::Ref<Engine::GameObject>(&unselected);

    auto& selected = Element(root, "Selected", {}, kFace);
    SpriteImage(selected, UiSpriteNames::Button, UiStyle::Accent);
    const auto onSelected = GlyphOverName(selected, glyph, UiStyle::OnColour, key, UiStyle::OnColour);
    button->selectedIcon = Engine::Ref<Engine::Image>(onSelected.glyph);
    button->selectedText = Engine::Ref<Engine::Text>(onSelected.name);
    button->selectedGroup = Engine::Ref<Engine::GameObject>(&selected);
    selected.SetActive(false);

    // Locked: the lock, a star and the stars needed, where the glyph was; a tap on the locked
    // button says what opens it.
    auto& locked = Stretched(root, "Locked");
    button->lockedButton = Engine::Ref<Engine::Button>(&Tappable(locked, Fill(locked, Engine::Color::clear(), true)));
    auto& lock = Element(locked, "Lock", {}, {});
    RectAnchors::Pin(lock.rectTransform, TextAnchor::UpperCenter, {kLabelWidth, 88},
                     {0, -((kButton.y - kFace.y) / 2 + kGlyphTop)});
    SpriteImage(Element(lock, "Lock", {-62, 0}, {72, 72}), UiSpriteNames::IconLock, UiStyle::LockedInk);
    SpriteImage(Element(lock, "Star", {6, 0}, {56, 56}), UiSpriteNames::Star, Engine::Color::white());
    button->starLockAmount = Engine::Ref<Engine::Text>(
        &Label(lock, "Stars", {70, 2}, {80, 56}, UiStyle::BodySize, UiStyle::Ink, Face::Bold));
    button->lockedGroup = Engine::Ref<Engine::GameObject>(&locked);
    locked.SetActive(false);

    // The offer badge over the face's top right corner, its corner a little inside the button's.
    auto& badge = Element(root, "Cta", {}, {});
    RectAnchors::Pin(badge.rectTransform, TextAnchor::UpperRight, {56, 56}, {-4, 0});
    SpriteImage(badge, UiSpriteNames::DotFill, UiStyle::Danger);
    Label(badge, "Mark", {0, 2}, {56, 56}, UiStyle::BodySize, UiStyle::OnColour, Face::Bold).text = "!";
    button->cta = Engine::Ref<Engine::GameObject>(&badge);
    badge.SetActive(false);
    return *button;
}

}  // namespace

UIMainMenu& MainMenuBar::Instantiate() {
    if (auto* existing = UIMainMenu::Instance()) return *existing;
    if (auto* waiting = Engine::FindObjectOfType<UIMainMenu>(true)) return *waiting;  // not started yet

    auto* root = Engine::GameObject::Create("UIMainMenu");
    root->AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;
    auto* menu = root->AddComponent<UIMainMenu>();

    // The bar keeps to the safe area's foot, and follows it when the window changes.
    auto& safe = Stretched(*root, "SafeArea");
    safe.AddComponent<KVKit::KVSafeArea>();
    auto& bar = Element(safe, "Bar", {}, {});
    RectAnchors::FillWidth(bar.rectTransform, TextAnchor::LowerCenter, Height);
    // The bar takes the touches on it: nothing under it is tapped through.
    Fill(bar, UiStyle::Board, true);
    // A thin rule along its top edge.
    auto& rule = Element(bar, "Rule", {}, {});
    RectAnchors::FillWidth(rule.rectTransform, TextAnchor::UpperCenter, 4);
    Fill(rule, UiStyle::GridLine);
    menu->buttonsGroup = Engine::Ref<Engine::GameObject>(&bar);

    auto& row = Stretched(bar, "Buttons", {.left = UiStyle::ScreenMargin, .right = UiStyle::ScreenMargin});
    auto* layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = false;
    // Five buttons (with the daily one) are wider than the row: the row then scales down.
    row.AddComponent<MenuBarRowFit>();

    auto& classic = CampaignButton<UIMainMenuButton>(row, "Classic", CampaignType::Classic, UiSpriteNames::IconMap,
                                                     "MainMenuClassicLocaleKey");
    auto& expert = CampaignButton<UIMainMenuButton>(row, "Expert", CampaignType::Expert, UiSpriteNames::IconMap,
                                                    "MainMenuExpertLocaleKey");
    expert.gameObject()->SetActive(false);
    // Hides itself when it starts without a daily campaign.
    auto& daily = CampaignButton<DailyLevelButtonGraphics>(row, "Daily", CampaignType::Daily,
                                                           UiSpriteNames::IconCalendar, "MainMenuDailyLocaleKey");
    DailyLevelButtonGraphics::AddDailyFaces(daily);
    auto& special = CampaignButton<UISpecialMenuButton>(row, "Special", CampaignType::Special,
                                                        UiSpriteNames::IconSeasonal, "MainMenuSpecialLocaleKey");
    auto& surprise = CampaignButton<Surprise::UISurpriseLevelButton>(
        row, "Surprise", CampaignType::Surprise, UiSpriteNames::IconSurprise, "MainMenuSurpriseLocaleKey");
    Surprise::SurpriseLevelScenes::AddButtonMarks(surprise);
    special.lockedReasonLocaleKey = "MainMenuSpecialLockedLocaleKey";
    surprise.lockedReasonLocaleKey = "MainMenuSurpriseLockedLocaleKey";
    auto& event = CampaignButton<UIEventMainMenuButton>(row, "Event", CampaignType::Erased, UiSpriteNames::IconPencil,
                                                        "MainMenuEventLocaleKey");

    menu->menuButtons = {Engine::Ref<UIMainMenuButton>(&classic),  Engine::Ref<UIMainMenuButton>(&expert),
                         Engine::Ref<UIMainMenuButton>(&daily),    Engine::Ref<UIMainMenuButton>(&special),
                         Engine::Ref<UIMainMenuButton>(&surprise), Engine::Ref<UIMainMenuButton>(&event)};
    menu->startSelected = Engine::Ref<UIMainMenuButton>(&classic);
    menu->classicButton = Engine::Ref<UIMainMenuButton>(&classic);
    menu->expertButton = Engine::Ref<UIMainMenuButton>(&expert);
    menu->allowedScenes = {Constants::SceneNames::MapClassic, Constants::SceneNames::MapExpert,
                           Constants::SceneNames::MapSpecial, Constants::SceneNames::MapSurpriseLevel,
                           Constants::SceneNames::MapEvent};
    menu->sceneButtons = {{Constants::SceneNames::MapClassic, menu->classicButton},
                          {Constants::SceneNames::MapSpecial, Engine::Ref<UIMainMenuButton>(&special)},
                          {Constants::SceneNames::MapSurpriseLevel, Engine::Ref<UIMainMenuButton>(&surprise)},
                          {Constants::SceneNames::MapEvent, Engine::Ref<UIMainMenuButton>(&event)}};
    bar.SetActive(false);  // until a map is in front
    return *menu;
}

}  // namespace Quintara::MenuBar
