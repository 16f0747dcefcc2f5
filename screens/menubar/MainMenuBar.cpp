#include "screens/menubar/MainMenuBar.h"

#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/menubar/UIEventMainMenuButton.h"
#include "screens/menubar/UIMainMenu.h"
#include "screens/menubar/UISpecialMenuButton.h"
#include "screens/popups/PopupKit.h"
#include "screens/surprise/SurpriseLevelScenes.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::MenuBar {

using Art::UiSpriteNames;
using Art::UiStyle;
using Campaign::CampaignType;
using Popups::PopupKit::Element;
using Popups::PopupKit::Label;
using Popups::PopupKit::Localized;
using Popups::PopupKit::SpriteImage;

namespace {

using ScreenParts::Stretch;

// Four campaign buttons side by side fit the bar's row (1080 less the margins).
constexpr Engine::Vector2 kButton{246, 208};
constexpr Engine::Vector2 kFace{230, 184};
// A margin each side keeps a long name ("Überraschung") off the button's edges.
constexpr float kLabelWidth = kFace.x - 40;

// A plain colour over the whole object.
Engine::Image& Fill(Engine::GameObject& object, Engine::Color color, bool raycast) {
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return *image;
}

// One campaign button: a soft backing with the campaign's glyph and name; selected, an Accent
// face in OnColour; locked, the lock and the stars the campaign needs.
template <class Button>
Button& CampaignButton(Engine::GameObject& row, const std::string& name, CampaignType type, std::string_view glyph,
                       const std::string& key) {
    auto& root = Element(row, name, {0, 0}, kButton);
    auto* button = root.AddComponent<Button>();
    button->campaign = type;
    button->enableBG = {Art::UiSprites::Get(UiSpriteNames::Button), UiStyle::Background};
    button->disabledBG = {Art::UiSprites::Get(UiSpriteNames::Button), UiStyle::Locked};
    auto& face = Element(root, "Background", {0, 0}, kFace);
    auto& background = SpriteImage(face, UiSpriteNames::Button, UiStyle::Background, true);
    button->buttonBG = Engine::Ref<Engine::Image>(&background);
    auto* control = root.AddComponent<Engine::Button>();
    control->targetGraphic = Engine::Ref<Engine::Graphic>(&background);
    control->colors = UiStyle::ButtonStates();
    button->button = Engine::Ref<Engine::Button>(control);

    auto& unselected = Element(root, "UnSelected", {0, 0}, kFace);
    auto& icon = Element(unselected, "Icon", {0, 30}, {88, 88});
    button->unSelectedIcon = Engine::Ref<Engine::Image>(&SpriteImage(icon, glyph, UiStyle::Ink));
    Localized(Label(unselected, "Name", {0, -52}, {kLabelWidth, 48}, 32, UiStyle::InkSoft, true), key);
    button->unSelectedGroup = Engine::Ref<Engine::GameObject>(&unselected);

    auto& selected = Element(root, "Selected", {0, 0}, kFace);
    SpriteImage(selected, UiSpriteNames::Button, UiStyle::Accent);
    auto& selectedIcon = Element(selected, "Icon", {0, 30}, {88, 88});
    button->selectedIcon = Engine::Ref<Engine::Image>(&SpriteImage(selectedIcon, glyph, UiStyle::OnColour));
    auto& title = Label(selected, "Name", {0, -52}, {kLabelWidth, 48}, 32, UiStyle::OnColour, true);
    Localized(title, key);
    button->selectedText = Engine::Ref<Engine::Text>(&title);
    button->selectedGroup = Engine::Ref<Engine::GameObject>(&selected);
    selected.SetActive(false);

    // Locked: the lock, a star and the stars needed, where the glyph was.
    auto& locked = Element(root, "Locked", {0, 30}, {kLabelWidth, 88});
    SpriteImage(Element(locked, "Lock", {-62, 0}, {72, 72}), UiSpriteNames::IconLock, UiStyle::LockedInk);
    SpriteImage(Element(locked, "Star", {6, 0}, {56, 56}), UiSpriteNames::Star, Engine::Color::white());
    button->starLockAmount =
        Engine::Ref<Engine::Text>(&Label(locked, "Stars", {70, 2}, {80, 56}, 40, UiStyle::Ink, true));
    button->lockedGroup = Engine::Ref<Engine::GameObject>(&locked);
    locked.SetActive(false);

    // The offer badge, top right.
    auto& badge = Element(root, "Cta", {kFace.x / 2 - 24, 76}, {56, 56});
    SpriteImage(badge, UiSpriteNames::DotFill, UiStyle::Danger);
    Label(badge, "Mark", {0, 2}, {56, 56}, 40, UiStyle::OnColour, true).text = "!";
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

    auto& bar = Element(*root, "Bar", {0, Height / 2}, {0, Height});
    bar.rectTransform.anchorMin = {0, 0};
    bar.rectTransform.anchorMax = {1, 0};
    // The bar takes the touches on it: nothing under it is tapped through.
    Fill(bar, UiStyle::Board, true);
    auto& rule = Element(bar, "Rule", {0, Height / 2 - 2}, {0, 4});
    rule.rectTransform.anchorMin = {0, 0.5f};
    rule.rectTransform.anchorMax = {1, 0.5f};
    Fill(rule, UiStyle::GridLine, false);
    menu->buttonsGroup = Engine::Ref<Engine::GameObject>(&bar);

    auto& row = Element(bar, "Buttons", {0, 0}, {0, 0});
    Stretch(row);
    row.rectTransform.sizeDelta = {-64, 0};
    auto* layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
    layout->childAlignment = Engine::TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = false;

    auto& classic = CampaignButton<UIMainMenuButton>(row, "Classic", CampaignType::Classic, UiSpriteNames::IconMap,
                                                     "MainMenuClassicLocaleKey");
    auto& expert = CampaignButton<UIMainMenuButton>(row, "Expert", CampaignType::Expert, UiSpriteNames::IconMap,
                                                    "MainMenuExpertLocaleKey");
    expert.gameObject()->SetActive(false);
    auto& special = CampaignButton<UISpecialMenuButton>(row, "Special", CampaignType::Special,
                                                        UiSpriteNames::IconSeasonal, "MainMenuSpecialLocaleKey");
    auto& surprise = CampaignButton<Surprise::UISurpriseLevelButton>(
        row, "Surprise", CampaignType::Surprise, UiSpriteNames::IconSurprise, "MainMenuSurpriseLocaleKey");
    Surprise::SurpriseLevelScenes::AddButtonMarks(surprise);
    auto& event = CampaignButton<UIEventMainMenuButton>(row, "Event", CampaignType::Erased, UiSpriteNames::IconPencil,
                                                        "MainMenuEventLocaleKey");

    menu->menuButtons = {Engine::Ref<UIMainMenuButton>(&classic), Engine::Ref<UIMainMenuButton>(&expert),
                         Engine::Ref<UIMainMenuButton>(&special), Engine::Ref<UIMainMenuButton>(&surprise),
                         Engine::Ref<UIMainMenuButton>(&event)};
    menu->startSelected = Engine::Ref<UIMainMenuButton>(&classic);
    menu->classicButton = Engine::Ref<UIMainMenuButton>(&classic);
    menu->expertButton = Engine::Ref<UIMainMenuButton>(&expert);
    menu->allowedScenes = {Constants::SceneNames::MapClassic, Constants::SceneNames::MapExpert,
                           Constants::SceneNames::MapSpecial, Constants::SceneNames::MapSurpriseLevel,
                           Constants::SceneNames::MapEvent};
    bar.SetActive(false);  // until a map is in front
    return *menu;
}

}  // namespace Quintara::MenuBar
