/*
 * Builds the level-select scene in code and registers it, together with the templates of its rows,
 * tiles and fillers. Registration hands over builder functions, which do their work when a scene
 * or template is made. BuildLevelSelect lays out the fixed parts (header, empty grid, loading
 * label, message panels) and stores references to them in the LevelSelectGraphics component; the
 * grid gets its rows later, through the template names. The content object stays inactive during
 * that work, so the component wakes with its references in place.
 */
#include "screens/levelselect/LevelSelectScene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/KVSafeArea.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/AdNotReadyToast.h"
#include "presentation/views/HideLoadingWhenReady.h"
#include "presentation/views/ScreenKit.h"
#include "screens/levelselect/LevelSelectButtonGraphics.h"
#include "screens/levelselect/LevelSelectGraphics.h"
#include "screens/levelselect/LevelSelectorGroup.h"
#include "screens/tutorial/PagedTutorialAccessButtonAction.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara::LevelSelect {

using Art::UiSpriteNames;
using Art::UiStyle;
using namespace UI;

namespace {

using Engine::RectAnchors;
using Engine::TextAnchor;

// Tiles, fillers and rows all take their size from this value, so the grid changes as one. The
// offsets inside BuildTile are fixed numbers and have to be adjusted by hand when the tile's size
// changes.
constexpr Engine::Vector2 kTile{300, 310};
// Serves both as the space between the tiles of a row and as the space between rows.
constexpr float kGap = 32;
// The top inset of the grid is also computed from this height, so a taller header pushes the rows
// down with it.
constexpr float kHeaderHeight = 360;

// A scene opened through the loading transition hides it once it is there.

void BuildTile(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = kTile;
    // The component is filled with references to the parts made below. A part that is renamed
    // keeps working, but one that is removed leaves its reference unset.
    auto* tile = root.AddComponent<LevelSelectButtonGraphics>();
    // A playable tile: the orange face with a play glyph; completed and locked ones swap it.
    auto& box = SpriteImage(root, UiSpriteNames::Button, UiStyle::Primary);
    // The button is on this same object, so its face is what has to catch the touches.
    box.raycastTarget = true;
    tile->boxImage = Engine::Ref<Engine::Image>(&box);
    auto* button = root.AddComponent<Engine::Button>();
    button->colors = UiStyle::ButtonStates();
    tile->selectLevelButton = Engine::Ref<Engine::Button>(button);
    // Completed and locked tiles share one panel sprite, so only the colours set below tell their
    // boxes apart.
    tile->boxCompleted = Art::UiSprites::Get(UiSpriteNames::Panel);
    tile->boxLocked = Art::UiSprites::Get(UiSpriteNames::Panel);
    tile->imageLocked = Art::UiSprites::Get(UiSpriteNames::IconLock);
    tile->boxCompletedColor = UiStyle::Board;
    tile->boxLockedColor = UiStyle::Locked;
    tile->imageLockedColor = UiStyle::LockedInk;
    tile->solutionColor = UiStyle::PaintedCell;
    tile->timerCompletedColor = UiStyle::Ink;
    tile->textOnBoxCompleted = UiStyle::Ink;
    tile->textOnBoxLocked = UiStyle::LockedInk;

    // The number at the top left, the board's size at the top right, the picture in the middle and
    // under it the title and the record time.
    auto& number = Label(root, "LevelNumber", {}, {}, UiStyle::CounterSize, UiStyle::OnColour, Face::Bold);
    // Pin sets both size and place, which is why the label itself gets empty ones. Offsets count
    // from the named corner with y pointing up: {15, -20} is 15 to the right of the upper left
    // corner and 20 below it.
    RectAnchors::Pin(number.gameObject()->rectTransform, TextAnchor::UpperLeft, {130, 64}, {15, -20});
    tile->levelNumberText = Engine::Ref<Engine::Text>(&number);
    auto& size = Label(root, "BoardSize", {}, {}, UiStyle::CaptionSize, UiStyle::OnColour);
    RectAnchors::Pin(size.gameObject()->rectTransform, TextAnchor::UpperRight, {120, 56}, {-12, -24});
    tile->boardSizeText = Engine::Ref<Engine::Text>(&size);
    // The middle of the visible face lies higher than the middle of the sprite by the lift, so the
    // picture is raised by the same amount plus 14.
    auto& picture = Element(root, "Solution", {0, 14 + UiStyle::ButtonFaceLift}, {120, 120});
    tile->solutionImage = Engine::Ref<Engine::Image>(&SpriteImage(picture, UiSpriteNames::IconPlay, UiStyle::OnColour));
    auto& title = Label(root, "Title", {}, {}, UiStyle::CaptionSize, UiStyle::Ink);
    RectAnchors::Pin(title.gameObject()->rectTransform, TextAnchor::LowerCenter, {270, 48}, {0, 61});
    title.text.clear();
    auto& titleLocalize = Localized(title, "");
    tile->titleText = Engine::Ref<OstrelLocalization::UI::TextLocalize>(&titleLocalize);
    auto& timer = Label(root, "Timer", {}, {}, UiStyle::CaptionSize, UiStyle::OnColour, Face::Bold);
    RectAnchors::Pin(timer.gameObject()->rectTransform, TextAnchor::LowerCenter, {220, 52}, {0, 17});
    tile->timerText = Engine::Ref<Engine::Text>(&timer);

    // The paused badge: a small blue chip with the pause glyph over the top right corner.
    constexpr Engine::Vector2 badge{80, 80};
    auto& paused = Element(root, "Paused", {}, {});
    // The positive offsets push the badge 4 past the right edge and 20 above the top edge, so it
    // covers less of the board size text.
    RectAnchors::Pin(paused.rectTransform, TextAnchor::UpperRight, badge, {4, 20});
    SpriteImage(paused, UiSpriteNames::Chip, UiStyle::Accent);
    SpriteImage(Element(paused, "Icon", {0, 2}, {48, 48}), UiSpriteNames::IconPause, UiStyle::OnColour);
    // The badge starts hidden, as do both ad tags, so a fresh tile shows none of them until its
    // component turns one on.
    paused.SetActive(false);
    tile->pausedObject = Engine::Ref<Engine::GameObject>(&paused);
    // The ad tags of an ad-locked tile, over the top left corner.
    auto& adAvailable = Element(root, "VideoAdAvailable", {}, {});
    // Both ad tags sit at the same place with the same icon and differ only in colour, so at most
    // one of them should be active at a time.
    RectAnchors::Pin(adAvailable.rectTransform, TextAnchor::UpperLeft, badge, {-4, 20});
    SpriteImage(adAvailable, UiSpriteNames::IconVideo, UiStyle::Primary);
    adAvailable.SetActive(false);
    tile->availableVideoAdTag = Engine::Ref<Engine::GameObject>(&adAvailable);
    auto& adUnavailable = Element(root, "VideoAdUnavailable", {}, {});
    RectAnchors::Pin(adUnavailable.rectTransform, TextAnchor::UpperLeft, badge, {-4, 20});
    SpriteImage(adUnavailable, UiSpriteNames::IconVideo, UiStyle::Disabled);
    adUnavailable.SetActive(false);
    tile->unavailableVideoAdTag = Engine::Ref<Engine::GameObject>(&adUnavailable);
}

// An empty object of a tile's exact size. In a centred row it takes up a column, so the real tiles
// beside it stay lined up with the rows above.
void BuildFiller(Engine::GameObject& root) { root.rectTransform.sizeDelta = kTile; }

void BuildRow(Engine::GameObject& root) {
    // Each slot counts with one gap: 3 * (300 + 32) = 996 wide. Three tiles and the two gaps
    // between them need 964, so a full row fits with 32 to spare, shared by both sides through the
    // centring.
    root.rectTransform.sizeDelta = {LevelSelectScene::SlotsPerRow * (kTile.x + kGap), kTile.y};
    auto* layout = root.AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = kGap;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Without this the layout would share the spare width among the tiles and the gaps would no
    // longer be exactly kGap.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* row = root.AddComponent<LevelSelectorGroup>();
    // The row starts empty and knows its tiles only by template name, so these names must be the
    // ones RegisterScenes registers. The slot count has to match the one used for the width above,
    // or the tiles would not fit the row.
    row->levelSelectorTemplate = LevelSelectScene::TileTemplate;
    row->levelSelectorHolder = LevelSelectScene::FillerTemplate;
    row->numberOfSlots = LevelSelectScene::SlotsPerRow;
}

// A box of the given size that keeps a row's place for `child`, which may hide.
Engine::GameObject& Slot(Engine::GameObject& row, const std::string& name, Engine::Vector2 size) {
    return Element(row, name, {}, size);
}

// The header across the top: the back button, the package's name and the help button along its top;
// the crown, the progress bar and the completed star along its bottom.
void BuildHeader(Engine::GameObject& root, LevelSelectGraphics& screen) {
    const float margin = UiStyle::ScreenMargin;
    auto& header = Element(root, "Header", {}, {});
    // The header hangs one margin below the top of the content, and the grid's inset in
    // BuildLevelSelect counts that margin too.
    RectAnchors::FillWidth(header.rectTransform, TextAnchor::UpperCenter, kHeaderHeight,
                           {.left = margin, .right = margin, .top = margin});
    SpriteImage(header, UiSpriteNames::Panel, UiStyle::Board);

    constexpr float button = UiStyle::IconButtonSize, titleGap = 28;
    auto& titleRow = Element(header, "TitleRow", {}, {});
    RectAnchors::FillWidth(titleRow.rectTransform, TextAnchor::UpperCenter, button, {.top = 44});
    auto& titles = Row(titleRow, titleGap);
    titles.padding.left = titles.padding.right = 68;
    titles.childControlWidth = true;  // the name takes what the buttons leave
    auto& back = IconButton(titleRow, "BackButton", {}, UiSpriteNames::IconArrowLeft, UiStyle::Secondary, UiStyle::Ink);
    // The buttons get a fixed width because the row now controls its children's widths; the name
    // is the child that stretches.
    RowWidth(*back.gameObject(), button);
    Engine::Ref<LevelSelectGraphics> ref(&screen);
    // The listener tests the reference before using it, so a click does nothing once there is no
    // screen behind it.
    back.onClick.AddPermanentListener([ref] {
        if (ref) ref->OnBackButtonClicked();
    });
    auto& name = Label(titleRow, "PackageName", {}, {520, 96}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    RowWidth(*name.gameObject(), 520, true);
    screen.packageNameText = Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(name, ""));
    auto& help = IconButton(titleRow, "HelpButton", {}, UiSpriteNames::IconHelp, UiStyle::Accent, UiStyle::OnColour);
    RowWidth(*help.gameObject(), button);
    // The tutorial action lives on the help button itself. The click listener and the screen share
    // the same reference to it, so the screen can reach the action without searching for it.
    auto* helpAction = help.gameObject()->AddComponent<Tutorial::PagedTutorial::PagedTutorialAccessButtonAction>();
    Engine::Ref<Tutorial::PagedTutorial::PagedTutorialAccessButtonAction> helpRef(helpAction);
    help.onClick.AddPermanentListener([helpRef] {
        if (helpRef) helpRef->OpenPagedTutorial();
    });
    screen.pagedTutorialAccessButton = helpRef;

    // The crown of the package, grey until it is complete, and the completed package's star; each
    // keeps its place in the row while hidden.
    constexpr Engine::Vector2 medal{120, 120};
    auto& progressRow = Element(header, "ProgressRow", {}, {});
    RectAnchors::FillWidth(progressRow.rectTransform, TextAnchor::LowerCenter, medal.y, {.bottom = 50});
    // With gaps of 40 the row adds up to 120 + 40 + 480 + 40 + 120 = 800. The two medal slots are
    // equally wide, which keeps the bar in the middle.
    Row(progressRow, 40);
    auto& crown = Element(Slot(progressRow, "CrownSlot", medal), "Crown", {}, medal);
    // The image begins with the completed crown, and the white tint leaves the sprite's own
    // colours unchanged. Both crown sprites are handed to the screen so that it can swap them.
    screen.crownImage = Engine::Ref<Engine::Image>(&SpriteImage(crown, UiSpriteNames::Crown, Engine::Color::white()));
    screen.crownCompletedSprite = Art::UiSprites::Get(UiSpriteNames::Crown);
    screen.crownNotCompletedSprite = Art::UiSprites::Get(UiSpriteNames::CrownEmpty);

    // The progress bar: a grey track, a green fill, the count on top.
    auto& track = Element(progressRow, "Progress", {}, {480, 56});
    SpriteImage(track, UiSpriteNames::Chip, UiStyle::GridLine);
    auto* slider = track.AddComponent<Engine::Slider>();
    // The slider only displays progress, so the player must not be able to drag it.
    slider->interactable = false;
    // The bar counts levels, so its value moves in whole steps.
    slider->wholeNumbers = true;
    auto& fillArea = Element(track, "FillArea", {}, {});
    RectAnchors::Fill(fillArea.rectTransform);
    auto& fill = Element(fillArea, "Fill", {}, {});
    SpriteImage(fill, UiSpriteNames::Chip, UiStyle::Success);
    // The slider sizes this object inside the fill area according to its value, so the fill gets
    // no size of its own here.
    slider->fillRect = Engine::Ref<Engine::GameObject>(&fill);
    screen.progressSlider = Engine::Ref<Engine::Slider>(slider);
    screen.packageProgressText = Engine::Ref<Engine::Text>(
        &Label(track, "Count", {0, 2}, {400, 52}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold));

    auto& star = Element(Slot(progressRow, "StarSlot", medal), "CompletedStar", {}, {112, 112});
    screen.completedPackStarImage =
        Engine::Ref<Engine::Image>(&SpriteImage(star, UiSpriteNames::Star, Engine::Color::white()));
    // Classic and expert packages use the same star for now as far as the sprite goes; the two
    // fields let them differ without touching the screen.
    screen.classicPackStarSprite = Art::UiSprites::Get(UiSpriteNames::Star);
    screen.expertPackStarSprite = Art::UiSprites::Get(UiSpriteNames::Star);
    star.SetActive(false);
}

// A panel in place of the tiles: a title, a message and a button back to the map; hidden.
Engine::Ref<Engine::GameObject> MessagePanel(Engine::GameObject& root, LevelSelectGraphics& screen,
                                             const std::string& name, const std::string& titleKey,
                                             const std::string& messageKey) {
    auto& panel = Element(root, name, {0, -80}, {UiStyle::PopupWidth, 760});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    // The title and the message down from the top, the button at the foot.
    auto* texts = panel.AddComponent<Engine::VerticalLayoutGroup>();
    // The texts take 105 + 110 + 25 + 240 = 480 of the panel's 760, which leaves 280 at the foot
    // for the button. Longer texts need this sum checked again.
    texts->padding.top = 105;
    texts->spacing = 25;
    texts->childAlignment = TextAnchor::UpperCenter;
    texts->childForceExpandWidth = texts->childForceExpandHeight = false;
    Localized(Label(panel, "Title", {}, {800, 110}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold), titleKey);
    Localized(Label(panel, "Message", {}, {780, 240}, UiStyle::BodySize, UiStyle::InkSoft), messageKey);
    auto& back = SpriteButton(panel, "BackButton", {}, {}, UiStyle::Primary);
    // Takes the button out of the vertical layout, which would otherwise stack it under the
    // message as a third child and override the place given by Pin.
    back.gameObject()->AddComponent<Engine::LayoutElement>()->ignoreLayout = true;
    RectAnchors::Pin(back.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton, {0, 64});
    // Both message panels use this one key for their button, so a change to its text shows in
    // both.
    Localized(Label(*back.gameObject(), "Label", {0, UiStyle::ButtonFaceLift}, {536, 112}, UiStyle::ButtonSize,
                    UiStyle::OnColour, Face::Bold),
              "LevelSelectNoInternetBackLocaleKey");
    Engine::Ref<LevelSelectGraphics> ref(&screen);
    back.onClick.AddPermanentListener([ref] {
        if (ref) ref->OnBackButtonClicked();
    });
    panel.SetActive(false);
    return Engine::Ref<Engine::GameObject>(&panel);
}

// Makes the damaged-package panel and the ad toast as well as the no-internet panel. The two
// panels have the same size and place, so only one of them should be shown at a time.
void BuildNoInternet(Engine::GameObject& root, LevelSelectGraphics& screen) {
    screen.checkInternetConnectionParent =
        MessagePanel(root, screen, "CheckInternetConnection", "LevelSelectNoInternetTitleLocaleKey",
                     "LevelSelectNoInternetMessageLocaleKey");
    screen.damagedPackageParent = MessagePanel(root, screen, "DamagedPackage", "LevelSelectDamagedTitleLocaleKey",
                                               "LevelSelectDamagedMessageLocaleKey");
    // For a tile locked behind an ad whose ad is not ready.
    AdNotReadyToast(root, 120);
}

void BuildLevelSelect(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(Constants::SceneNames::LevelSelect);
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<HideLoadingWhenReady>();
    auto& backdrop = Element(*root, "Background", {}, {});
    RectAnchors::Fill(backdrop.rectTransform);
    auto* background = backdrop.AddComponent<Engine::Image>();
    background->color = UiStyle::Background;
    // The backdrop is only decoration and must not catch touches.
    background->raycastTarget = false;

    // The screen's behaviour wakes once its references are set. Its content keeps to the safe area
    // (the backdrop fills the screen) and follows it when the window changes.
    auto& content = Element(*root, "LevelSelect", {}, {});
    RectAnchors::Fill(content.rectTransform);
    content.AddComponent<KVKit::KVSafeArea>();
    // This has to come before the component is added, since on an active object it would wake with
    // its references still unset.
    content.SetActive(false);
    auto* screen = content.AddComponent<LevelSelectGraphics>();
    screen->background = Engine::Ref<Engine::Image>(background);
    screen->levelSelectorGroupTemplate = LevelSelectScene::RowTemplate;
    BuildHeader(content, *screen);

    // The rows of tiles under the header, down to the screen's foot.
    auto& grid = Element(content, "Levels", {}, {});
    // The header takes up the margin above it plus its own height; adding Space5 leaves exactly
    // that much room between header and first row.
    RectAnchors::Fill(grid.rectTransform, {.top = UiStyle::ScreenMargin + kHeaderHeight + UiStyle::Space5,
                                           .bottom = UiStyle::ScreenMargin});
    auto* layout = grid.AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = kGap;
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->childForceExpandWidth = false;
    // Keeps a few rows packed under the header instead of spreading them over the full height.
    // Each row starts 310 + 32 = 342 below the one before.
    layout->childForceExpandHeight = false;
    screen->levelSelectorParent = Engine::Ref<Engine::GameObject>(&grid);

    auto& loading = Element(content, "Loading", {0, -80}, {800, 120});
    auto& loadingLabel = Label(loading, "Label", {}, {}, UiStyle::HeadingSize, UiStyle::InkSoft, Face::Bold);
    RectAnchors::Fill(loadingLabel.gameObject()->rectTransform);
    Localized(loadingLabel, "LevelSelectLoadingLocaleKey");
    loading.SetActive(false);
    screen->loadingIndicatorParent = Engine::Ref<Engine::GameObject>(&loading);
    BuildNoInternet(content, *screen);
    // Wakes the screen, so it stays last: a reference assigned after this line would come too late
    // for Awake.
    content.SetActive(true);
}

}  // namespace

// Has to run before the scene or a template is asked for by name. The row names the tile and
// filler templates, and the screen names the row, so the three registrations belong together.
void LevelSelectScene::RegisterScenes() {
    Engine::Prefabs::Register(RowTemplate, &BuildRow);
    Engine::Prefabs::Register(TileTemplate, &BuildTile);
    Engine::Prefabs::Register(FillerTemplate, &BuildFiller);
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::LevelSelect, Constants::SceneNames::LevelSelect,
                                        &BuildLevelSelect);
}

}  // namespace Quintara::LevelSelect
