/*
 * Builds the how-to-play popup and the four powerup popups in code, and registers a builder for
 * each scene. RegisterScenes has to run before one of them is opened; loading the scene then runs
 * its builder, which makes the root with its graphics component, the card, the pages, the dots and
 * the buttons. The how-to-play builder leaves its buttons and a dot template in the popup's
 * fields, while the powerup builder connects the clicks itself and makes one dot per page. Pages
 * start hidden, so nothing but the frame and controls shows until one is activated.
 */
#include "screens/paged/PagedPopupScenes.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/localization/TextLocalize.h"
#include "screens/paged/PowerupInfoGraphics.h"
#include "screens/paged/TutorialPageGraphics.h"
#include "screens/popups/PopupKit.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Tutorial {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {

using namespace Popups::PopupKit;

// Heights are offsets from the panel's centre, up being positive, so the title and the leave
// button sit equally far from it.
constexpr Engine::Vector2 kIconButton{152, 152};
constexpr float kTitleY = 566;
constexpr float kArrowsY = -392;
constexpr float kLeaveY = -566;

// A localized label; the paged texts shrink less than the kit's default to fit.
Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, bool bold, const std::string& key) {
    // Qualified because this Label hides the kit's within the namespace.
    auto& text = Popups::PopupKit::Label(parent, name, position, size, fontSize, color, bold, {3, 4});
    Localized(text, key);
    return text;
}

// A round arrow button, white with an ink glyph.
Engine::Button& ArrowButton(Engine::GameObject& panel, const std::string& name, float x, std::string_view glyph) {
    auto& button = SpriteButton(panel, name, {x, kArrowsY}, kIconButton, UiStyle::Background);
    // 88 within a button of 152 leaves 32 on each side.
    auto& icon = Element(*button.gameObject(), "Glyph", {0, kFaceLift}, {88, 88});
    SpriteImage(icon, glyph, UiStyle::Ink);
    return button;
}

Engine::Button& LeaveButton(Engine::GameObject& panel) {
    // The label inside keeps 32 free at the left and right and 24 above and below.
    auto& button = SpriteButton(panel, "LeaveButton", {0, kLeaveY}, kPopupButton, UiStyle::Primary);
    Label(*button.gameObject(), "Label", {0, kFaceLift}, {kPopupButton.x - 64, kPopupButton.y - 48},
          UiStyle::ButtonSize, UiStyle::OnColour, true, "HowToPlayCloseButtonLocaleKey");
    return button;
}

// The popup base's frame in the game's look: the dim and a tall white card.
Engine::GameObject& Frame(Engine::GameObject& root, Popups::PopupBaseGraphics& popup, const std::string& bundle,
                          const std::string& scene, const std::string& titleKey) {
    auto& panel = Card(root, popup, bundle, scene);
    // Set after Card has made the panel, so that every paged popup has the same size and the fixed
    // offsets above fit.
    panel.rectTransform.sizeDelta = {kPopupWidth, PagedPopupScenes::PopupHeight};
    // With an empty key no title object is made.
    if (!titleKey.empty())
        Label(panel, "Title", {0, kTitleY}, {kPopupWidth - 96, 100}, UiStyle::TitleSize, UiStyle::Ink, true, titleKey);
    return panel;
}

// The picture is a view, so the sprite name must outlive this struct; the keys are owned strings,
// as the powerup ones are joined together at run time.
struct PageContent {
    std::string_view picture;
    Engine::Vector2 pictureSize;
    std::string titleKey;
    std::string textKey;
};

// One page: its picture, its heading and its text, hidden until shown.
Engine::GameObject& Page(Engine::GameObject& panel, int number, const PageContent& content) {
    // As large as the panel and centred on it, so positions on a page are measured as they are on
    // the panel.
    auto& page = Element(panel, "Page" + std::to_string(number), {0, 0}, {kPopupWidth, PagedPopupScenes::PopupHeight});
    SpriteImage(Element(page, "Picture", {0, 196}, content.pictureSize), content.picture, Engine::Color::white());
    Label(page, "Heading", {0, -96}, {kPopupWidth - 96, 72}, UiStyle::HeadingSize, UiStyle::Ink, true,
          content.titleKey);
    auto& text = Label(page, "Text", {0, -226}, {kPopupWidth - 140, 170}, UiStyle::BodySize, UiStyle::InkSoft, false,
                       content.textKey);
    text.wrap = true;
    // Pages lie on top of each other in the same place, so no more than one should be active at a
    // time.
    page.SetActive(false);
    return page;
}

// Starts with the empty sprite; the popup is given both sprites, to tell the current page's dot
// from the others.
Engine::Image& DotImage(Engine::GameObject& parent, const std::string& name) {
    auto& dot = Element(parent, name, {0, 0}, {40, 40});
    return SpriteImage(dot, UiSpriteNames::DotEmpty, Engine::Color::white());
}

void BuildClassicTutorial(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPagedTutorial);
    auto* popup = root->AddComponent<TutorialPageGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupPagedTutorial, SceneNames::PopupPagedTutorial,
                        "HowToPlayTitleLocaleKey");
    // A tap anywhere on the page turns it; the controls above it take their own taps.
    auto& tapArea = Element(panel, "TapArea", {0, 60}, {kPopupWidth, 820});
    auto* tapImage = tapArea.AddComponent<Engine::Image>();
    // Alpha zero: the image is there to give the button an area to touch, not to be seen.
    tapImage->color = Engine::Color(1, 1, 1, 0);
    popup->backgroundTouchButton = Engine::Ref<Engine::Button>(tapArea.AddComponent<Engine::Button>());

    const std::vector<PageContent> pages = {
        {UiSpriteNames::HowToGoal, {720, 480}, "HowToPlayGoalTitleLocaleKey", "HowToPlayGoalTextLocaleKey"},
        {UiSpriteNames::HowToClues, {720, 480}, "HowToPlayCluesTitleLocaleKey", "HowToPlayCluesTextLocaleKey"},
        {UiSpriteNames::HowToCross, {720, 480}, "HowToPlayCrossTitleLocaleKey", "HowToPlayCrossTextLocaleKey"},
        {UiSpriteNames::HowToLives, {720, 480}, "HowToPlayLivesTitleLocaleKey", "HowToPlayLivesTextLocaleKey"},
    };
    // The order of this list is the order of the pages; the object names count from 1, so index 0
    // becomes "Page1".
    for (size_t i = 0; i < pages.size(); ++i)
        popup->pages.emplace_back(&Page(panel, static_cast<int>(i) + 1, pages[i]));

    // A hidden pattern outside the dots row, so it takes no place among the dots.
    auto& dotTemplate = DotImage(panel, "Dot");
    dotTemplate.gameObject()->SetActive(false);
    popup->dotTemplate = Engine::Ref<Engine::Image>(&dotTemplate);
    auto& dots = Element(panel, "Dots", {0, kArrowsY}, {420, 56});
    // Without forced expansion the dots stay together in the middle: four of 40 with three gaps of
    // 24 take 232 of the 420.
    auto* row = dots.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childAlignment = Engine::TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    popup->dotsContainer = Engine::Ref<Engine::GameObject>(&dots);
    popup->dotEmpty = Art::UiSprites::Get(UiSpriteNames::DotEmpty);
    popup->dotFill = Art::UiSprites::Get(UiSpriteNames::DotFill);

    // Only stored here: unlike the powerup popups, no listener is added by this builder.
    popup->buttonLeft =
        Engine::Ref<Engine::Button>(&ArrowButton(panel, "LeftButton", -340, UiSpriteNames::IconArrowLeft));
    popup->buttonRight =
        Engine::Ref<Engine::Button>(&ArrowButton(panel, "RightButton", 340, UiSpriteNames::IconArrowRight));
    popup->buttonLeave = Engine::Ref<Engine::Button>(&LeaveButton(panel));
}

// The bundle and scene are references, so copies of this struct share the strings, which must live
// as long as the registered builders.
struct PowerupPopup {
    const std::string& bundle;
    const std::string& scene;
    std::string_view icon;
    std::string name;  // as the texts name it
};

// The name is joined into the text keys: "RandomLine" gives "PowerupRandomLineNameLocaleKey" for
// the title and "PowerupInfoRandomLineTextLocaleKey" for the first page. The second page is the
// same for all powerups.
void BuildPowerupInfo(const PowerupPopup& info) {
    auto* root = Engine::GameObject::Create(info.scene);
    auto* popup = root->AddComponent<PowerupInfoGraphics>();
    auto& panel = Frame(*root, *popup, info.bundle, info.scene, "Powerup" + info.name + "NameLocaleKey");
    popup->pages.emplace_back(
        &Page(panel, 1,
              {info.icon, {320, 320}, "PowerupInfoWhatTitleLocaleKey", "PowerupInfo" + info.name + "TextLocaleKey"}));
    popup->pages.emplace_back(&Page(
        panel, 2, {UiSpriteNames::Coin, {300, 300}, "PowerupInfoUseTitleLocaleKey", "PowerupInfoUseTextLocaleKey"}));
    // The dots are part of the scene, one per page.
    auto& dots = Element(panel, "Dots", {0, kArrowsY}, {420, 56});
    auto* row = dots.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childAlignment = Engine::TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    // Runs after the pages are added, as their number decides how many dots are made.
    for (size_t i = 0; i < popup->pages.size(); ++i)
        popup->dots.emplace_back(&DotImage(dots, "Dot" + std::to_string(i + 1)));
    popup->dotEmpty = Art::UiSprites::Get(UiSpriteNames::DotEmpty);
    popup->dotFill = Art::UiSprites::Get(UiSpriteNames::DotFill);

    // The listeners hold a checked reference, not the raw pointer, so a click that comes after the
    // popup is gone does nothing.
    Engine::Ref<PowerupInfoGraphics> ref(popup);
    ArrowButton(panel, "LeftButton", -340, UiSpriteNames::IconArrowLeft).onClick.AddPermanentListener([ref] {
        if (ref) ref->Previous();
    });
    ArrowButton(panel, "RightButton", 340, UiSpriteNames::IconArrowRight).onClick.AddPermanentListener([ref] {
        if (ref) ref->Next();
    });
    LeaveButton(panel).onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

}  // namespace

// Only stores the builders; no object is made until a scene is loaded. A new powerup needs a row
// here and texts under the keys that BuildPowerupInfo joins from its name.
void PagedPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPagedTutorial, SceneNames::PopupPagedTutorial,
                                        &BuildClassicTutorial);
    const std::vector<PowerupPopup> powerups = {
        {AssetBundleNames::PopupPowerupScatterReveal, SceneNames::PopupPowerupScatterReveal,
         UiSpriteNames::PowerupScatterReveal, "ScatterReveal"},
        {AssetBundleNames::PopupPowerupRandomLine, SceneNames::PopupPowerupRandomLine, UiSpriteNames::PowerupRandomLine,
         "RandomLine"},
        {AssetBundleNames::PopupPowerupChooseLine, SceneNames::PopupPowerupChooseLine, UiSpriteNames::PowerupChooseLine,
         "ChooseLine"},
        {AssetBundleNames::PopupPowerupErrorScan, SceneNames::PopupPowerupErrorScan, UiSpriteNames::PowerupErrorScan,
         "ErrorScan"},
    };
    // The powerup is captured by value, because the list is gone when this method returns and the
    // builder runs later.
    for (const auto& powerup : powerups)
        Engine::SceneManager::RegisterScene(powerup.bundle, powerup.scene,
                                            [powerup](Engine::Scene&) { BuildPowerupInfo(powerup); });
}

}  // namespace Quintara::Tutorial
