/*
 * Registers a builder for each paged popup scene and, when a scene is loaded, puts its object tree
 * together in code. The helpers at the top each make one part of the card (frame, page, dots,
 * arrows, leave button), and the two builders combine them. The classic tutorial's builder only
 * hands its buttons, pages and dot template to the popup component, which wires them and makes the
 * dots when it awakes. The powerup builder makes the dots itself and attaches the click listeners
 * here. In both, the pages start hidden and the component's ShowPage reveals one.
 */
#include "screens/tutorial/PagedPopupScenes.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/PopupScenes.h"
#include "screens/tutorial/PowerupInfoGraphics.h"
#include "screens/tutorial/TutorialPageGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Tutorial {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {

using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

// Down from the card's top: the title, the page's heading and its text; up from its foot: the leave
// button and over it the arrows with the page dots between them.
constexpr float kTitleTop = 64, kHeadingTop = 740, kTextTop = 821;
// Worked on the 1360 high card: the controls' lower edge lies 1360 - 212 = 1148 below the top, and
// the text box ends at 821 + 170 = 991. That leaves 157 for the row before it would touch the
// text, so changing one of these values means checking the others.
constexpr float kLeaveBottom = 34, kControlsBottom = 212;
constexpr float kTextWidth = UiStyle::PopupWidth - 2 * UiStyle::PopupPadding;

// The paged texts shrink less than the kit's default to fit.
constexpr FontShrink kShrink{3, 4};

// A round arrow button, white with an ink glyph.
Engine::Button& ArrowButton(Engine::GameObject& controls, const std::string& name, std::string_view glyph) {
    return IconButton(controls, name, {}, glyph, UiStyle::Background, UiStyle::Ink);
}

// The row over the leave button: the left arrow, the page dots and the right arrow side by side.
Engine::GameObject& Controls(Engine::GameObject& panel) {
    // Position and size stay empty here because the anchoring below sets both.
    auto& controls = Element(panel, "Controls", {}, {});
    RectAnchors::FillWidth(controls.rectTransform, TextAnchor::LowerCenter, UiStyle::IconButtonSize,
                           {.bottom = kControlsBottom});
    auto* row = controls.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 54;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Without forced expansion the children keep together around the middle, 54 apart, instead of
    // being spread over the full width.
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    return controls;
}

// The dots' row, a dot per page.
Engine::GameObject& Dots(Engine::GameObject& controls) {
    // The row is 420 wide whatever the number of dots. With dots of 40 and gaps of 24, four take
    // 232 and six take 360, while seven would need 424.
    auto& dots = Element(controls, "Dots", {}, {420, 56});
    auto* row = dots.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    return dots;
}

// Only builds the button; what a click does is left to the caller, which either stores the button
// for the component to wire or adds a listener itself.
Engine::Button& LeaveButton(Engine::GameObject& panel) {
    auto& button = SpriteButton(panel, "LeaveButton", {}, {}, UiStyle::Primary);
    RectAnchors::Pin(button.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton,
                     {0, kLeaveBottom});
    // The label is raised by the face lift and kept smaller than the button by the inset, so a
    // change of PopupButton carries over to it.
    LocalizedLabel(*button.gameObject(), "Label", "HowToPlayCloseButtonLocaleKey", {0, UiStyle::ButtonFaceLift},
                   {UiStyle::PopupButton.x - ButtonLabelInset.x, UiStyle::PopupButton.y - ButtonLabelInset.y},
                   UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold, kShrink);
    return button;
}

// The popup base's frame in the game's look: the dim and a tall white card.
Engine::GameObject& Frame(Engine::GameObject& root, Popups::PopupBaseGraphics& popup, const std::string& bundle,
                          const std::string& scene, const std::string& titleKey) {
    auto& panel = Popups::PopupScenes::BuildCard(root, popup, bundle, scene, PagedPopupScenes::PopupHeight);
    // An empty key gives a card without a title object, rather than a label with an empty key.
    if (!titleKey.empty()) {
        auto& title =
            LocalizedLabel(panel, "Title", titleKey, {}, {}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold, kShrink);
        FromTop(*title.gameObject(), {kTextWidth, 100}, kTitleTop);
    }
    return panel;
}

// What differs from page to page. The picture is a view, so its name must outlive the call that
// builds the page, while the keys are owned strings because the powerup popups join theirs
// together at run time. Both texts are locale keys, not the words shown.
struct PageContent {
    std::string_view picture;
    Engine::Vector2 pictureSize;
    std::string titleKey;
    std::string textKey;
};

// One page over the whole card: its picture (centred over the card's middle, whatever its size), its
// heading and its text; hidden until shown.
Engine::GameObject& Page(Engine::GameObject& panel, int number, const PageContent& content) {
    // The number counts from 1 and serves only the object's name; paging goes by the position in
    // the component's list.
    auto& page = Stretched(panel, "Page" + std::to_string(number));
    // The middle of the card is 680 down, so a lift of 196 puts the picture's centre at 484. A
    // picture 480 high then covers 244 to 724 and ends 16 above the heading at 740; a taller one
    // would soon run into it.
    SpriteImage(Element(page, "Picture", {0, 196}, content.pictureSize), content.picture, Engine::Color::white());
    auto& heading = LocalizedLabel(page, "Heading", content.titleKey, {}, {}, UiStyle::HeadingSize, UiStyle::Ink,
                                   Face::Bold, kShrink);
    FromTop(*heading.gameObject(), {kTextWidth, 72}, kHeadingTop);
    auto& text =
        LocalizedLabel(page, "Text", content.textKey, {}, {}, UiStyle::BodySize, UiStyle::InkSoft, Face::Body, kShrink);
    FromTop(*text.gameObject(), {UiStyle::PopupWidth - 140, 170}, kTextTop);
    text.wrap = true;
    // ShowPage activates the chosen page when the component awakes, so just one of them shows from
    // the start.
    page.SetActive(false);
    return page;
}

// Starts with the empty sprite; ShowPage later swaps sprites to mark the current page. The classic
// tutorial uses one such image as a template, the powerup popups use one per page.
Engine::Image& DotImage(Engine::GameObject& parent, const std::string& name) {
    auto& dot = Element(parent, name, {}, {40, 40});
    return SpriteImage(dot, UiSpriteNames::DotEmpty, Engine::Color::white());
}

// Fills the fields that TutorialPageGraphics reads in OnAwake, so each of them has to be set by
// the time that runs. No click is wired here.
void BuildClassicTutorial(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPagedTutorial);
    auto* popup = root->AddComponent<TutorialPageGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupPagedTutorial, SceneNames::PopupPagedTutorial,
                        "HowToPlayTitleLocaleKey");
    // A tap anywhere on the page turns it; the controls above it take their own taps.
    auto& tapArea = Element(panel, "TapArea", {}, {});
    // Covers 210 to 1030 from the card's top, which takes in the picture, the heading and the text
    // that ends at 991, but not the title, which ends at 164.
    RectAnchors::FillWidth(tapArea.rectTransform, TextAnchor::UpperCenter, 820, {.top = 210});
    // The image is fully transparent; it is there to give the button an area that can be tapped.
    auto* tapImage = tapArea.AddComponent<Engine::Image>();
    tapImage->color = Engine::Color(1, 1, 1, 0);
    popup->backgroundTouchButton = Engine::Ref<Engine::Button>(tapArea.AddComponent<Engine::Button>());

    // The order here is the paging order, and the number of entries also decides how many dots
    // BuildDots makes.
    const std::vector<PageContent> pages = {
        {UiSpriteNames::HowToGoal, {720, 480}, "HowToPlayGoalTitleLocaleKey", "HowToPlayGoalTextLocaleKey"},
        {UiSpriteNames::HowToClues, {720, 480}, "HowToPlayCluesTitleLocaleKey", "HowToPlayCluesTextLocaleKey"},
        {UiSpriteNames::HowToCross, {720, 480}, "HowToPlayCrossTitleLocaleKey", "HowToPlayCrossTextLocaleKey"},
        {UiSpriteNames::HowToLives, {720, 480}, "HowToPlayLivesTitleLocaleKey", "HowToPlayLivesTextLocaleKey"},
    };
    for (size_t i = 0; i < pages.size(); ++i)
        popup->pages.emplace_back(&Page(panel, static_cast<int>(i) + 1, pages[i]));

    // The template hangs on the panel and not in the dots' row, because BuildDots destroys
    // whatever the row contains before it fills it.
    auto& dotTemplate = DotImage(panel, "Dot");
    dotTemplate.gameObject()->SetActive(false);
    popup->dotTemplate = Engine::Ref<Engine::Image>(&dotTemplate);
    auto& controls = Controls(panel);
    // The row places its children in the order they are created, so the left arrow, the dots and
    // the right arrow must be made in this sequence.
    popup->buttonLeft = Engine::Ref<Engine::Button>(&ArrowButton(controls, "LeftButton", UiSpriteNames::IconArrowLeft));
    popup->dotsContainer = Engine::Ref<Engine::GameObject>(&Dots(controls));
    popup->dotEmpty = Art::UiSprites::Get(UiSpriteNames::DotEmpty);
    popup->dotFill = Art::UiSprites::Get(UiSpriteNames::DotFill);
    popup->buttonRight =
        Engine::Ref<Engine::Button>(&ArrowButton(controls, "RightButton", UiSpriteNames::IconArrowRight));
    popup->buttonLeave = Engine::Ref<Engine::Button>(&LeaveButton(panel));
}

// Describes one powerup's popup. The bundle and scene are references, so copying the struct
// doesn't copy those strings; they must outlive each copy, including the one the registered
// builder keeps.
struct PowerupPopup {
    const std::string& bundle;
    const std::string& scene;
    std::string_view icon;
    std::string name;  // as the texts name it
};

// Builds the texts' keys from the name: "ChooseLine" gives the title
// "PowerupChooseLineNameLocaleKey" and the first page's text "PowerupInfoChooseLineTextLocaleKey".
// A new powerup therefore needs locale entries that follow this pattern.
void BuildPowerupInfo(const PowerupPopup& info) {
    auto* root = Engine::GameObject::Create(info.scene);
    auto* popup = root->AddComponent<PowerupInfoGraphics>();
    auto& panel = Frame(*root, *popup, info.bundle, info.scene, "Powerup" + info.name + "NameLocaleKey");
    popup->pages.emplace_back(
        &Page(panel, 1,
              {info.icon, {320, 320}, "PowerupInfoWhatTitleLocaleKey", "PowerupInfo" + info.name + "TextLocaleKey"}));
    // The second page is the same for each powerup: the coin and the shared text on use.
    popup->pages.emplace_back(&Page(
        panel, 2, {UiSpriteNames::Coin, {300, 300}, "PowerupInfoUseTitleLocaleKey", "PowerupInfoUseTextLocaleKey"}));
    // The listeners capture this reference by value and test it at each click, so they do nothing
    // once the popup is gone.
    Engine::Ref<PowerupInfoGraphics> ref(popup);
    auto& controls = Controls(panel);
    ArrowButton(controls, "LeftButton", UiSpriteNames::IconArrowLeft).onClick.AddPermanentListener([ref] {
        if (ref) ref->Previous();
    });
    // The dots are part of the scene, one per page.
    auto& dots = Dots(controls);
    // Counts the pages already added, so both pages must be in the list before this loop. A dot's
    // position in the list ties it to the page at the same position.
    for (size_t i = 0; i < popup->pages.size(); ++i)
        popup->dots.emplace_back(&DotImage(dots, "Dot" + std::to_string(i + 1)));
    popup->dotEmpty = Art::UiSprites::Get(UiSpriteNames::DotEmpty);
    popup->dotFill = Art::UiSprites::Get(UiSpriteNames::DotFill);
    ArrowButton(controls, "RightButton", UiSpriteNames::IconArrowRight).onClick.AddPermanentListener([ref] {
        if (ref) ref->Next();
    });
    LeaveButton(panel).onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

}  // namespace

// Only stores the builders under their bundle and scene names; no object is created until a scene
// is loaded, so this has to run before the first popup is opened.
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
    // The lambda copies the entry, because the vector is gone when this method returns and the
    // builder runs later.
    for (const auto& powerup : powerups)
        Engine::SceneManager::RegisterScene(powerup.bundle, powerup.scene,
                                            [powerup](Engine::Scene&) { BuildPowerupInfo(powerup); });
}

}  // namespace Quintara::Tutorial
