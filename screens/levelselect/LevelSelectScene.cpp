#include "screens/levelselect/LevelSelectScene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "screens/levelselect/LevelSelectButtonGraphics.h"
#include "screens/levelselect/LevelSelectGraphics.h"
#include "screens/levelselect/LevelSelectorGroup.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/paged/PagedTutorialAccessButtonAction.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara::LevelSelect {

using Art::UiSpriteNames;
using Art::UiStyle;
using namespace ScreenParts;

namespace {

using ScreenParts::HideLoadingWhenReady;

constexpr Engine::Vector2 kTile{300, 310};
constexpr float kGap = 32;
constexpr float kHeaderHeight = 360;

// A scene opened through the loading transition hides it once it is there.

void BuildTile(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = kTile;
    auto* tile = root.AddComponent<LevelSelectButtonGraphics>();
    // A playable tile: the orange face with a play glyph; completed and locked ones swap it.
    auto& box = SpriteImage(root, UiSpriteNames::Button, UiStyle::Primary);
    box.raycastTarget = true;
    tile->boxImage = Engine::Ref<Engine::Image>(&box);
    auto* button = root.AddComponent<Engine::Button>();
    button->colors = UiStyle::ButtonStates();
    tile->selectLevelButton = Engine::Ref<Engine::Button>(button);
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

    const float top = kTile.y / 2;
    tile->levelNumberText = Engine::Ref<Engine::Text>(
        &Label(root, "LevelNumber", {-70, top - 52}, {130, 64}, UiStyle::CounterSize, UiStyle::OnColour, true));
    tile->boardSizeText = Engine::Ref<Engine::Text>(
        &Label(root, "BoardSize", {78, top - 52}, {120, 56}, UiStyle::CaptionSize, UiStyle::OnColour, false));
    auto& picture = Element(root, "Solution", {0, 14 + kFaceLift}, {120, 120});
    tile->solutionImage = Engine::Ref<Engine::Image>(&SpriteImage(picture, UiSpriteNames::IconPlay, UiStyle::OnColour));
    auto& title = Label(root, "Title", {0, -70}, {270, 48}, UiStyle::CaptionSize, UiStyle::Ink, false);
    title.text.clear();
    auto& titleLocalize = Localized(title, "");
    tile->titleText = Engine::Ref<OstrelLocalization::UI::TextLocalize>(&titleLocalize);
    tile->timerText = Engine::Ref<Engine::Text>(
        &Label(root, "Timer", {0, -112}, {220, 52}, UiStyle::CaptionSize, UiStyle::OnColour, true));

    // The paused badge: a small blue chip with the pause glyph on the top right corner.
    auto& paused = Element(root, "Paused", {kTile.x / 2 - 36, top - 20}, {80, 80});
    SpriteImage(paused, UiSpriteNames::Chip, UiStyle::Accent);
    SpriteImage(Element(paused, "Icon", {0, 2}, {48, 48}), UiSpriteNames::IconPause, UiStyle::OnColour);
    paused.SetActive(false);
    tile->pausedObject = Engine::Ref<Engine::GameObject>(&paused);
    // The ad tags of an ad-locked tile.
    auto& adAvailable = Element(root, "VideoAdAvailable", {-kTile.x / 2 + 36, top - 20}, {80, 80});
    SpriteImage(adAvailable, UiSpriteNames::IconVideo, UiStyle::Primary);
    adAvailable.SetActive(false);
    tile->availableVideoAdTag = Engine::Ref<Engine::GameObject>(&adAvailable);
    auto& adUnavailable = Element(root, "VideoAdUnavailable", {-kTile.x / 2 + 36, top - 20}, {80, 80});
    SpriteImage(adUnavailable, UiSpriteNames::IconVideo, UiStyle::Disabled);
    adUnavailable.SetActive(false);
    tile->unavailableVideoAdTag = Engine::Ref<Engine::GameObject>(&adUnavailable);
}

void BuildFiller(Engine::GameObject& root) { root.rectTransform.sizeDelta = kTile; }

void BuildRow(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = {LevelSelectScene::SlotsPerRow * (kTile.x + kGap), kTile.y};
    auto* layout = root.AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = kGap;
    layout->childAlignment = Engine::TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* row = root.AddComponent<LevelSelectorGroup>();
    row->levelSelectorTemplate = LevelSelectScene::TileTemplate;
    row->levelSelectorHolder = LevelSelectScene::FillerTemplate;
    row->numberOfSlots = LevelSelectScene::SlotsPerRow;
}

// Anchored to the top centre of its parent, `y` below the top.
Engine::GameObject& TopElement(Engine::GameObject& parent, const std::string& name, float y, Engine::Vector2 size) {
    auto& object = Element(parent, name, {0, -y}, size);
    object.rectTransform.anchorMin = {0.5f, 1};
    object.rectTransform.anchorMax = {0.5f, 1};
    object.rectTransform.pivot = {0.5f, 1};
    return object;
}

void BuildHeader(Engine::GameObject& root, LevelSelectGraphics& screen) {
    auto& header = TopElement(root, "Header", UiStyle::ScreenMargin, {1080 - 2 * UiStyle::ScreenMargin, kHeaderHeight});
    SpriteImage(header, UiSpriteNames::Panel, UiStyle::Board);
    const float half = kHeaderHeight / 2;
    auto& back = IconButton(header, "BackButton", {-364, half - 120}, UiSpriteNames::IconArrowLeft, UiStyle::Secondary,
                            UiStyle::Ink);
    Engine::Ref<LevelSelectGraphics> ref(&screen);
    back.onClick.AddPermanentListener([ref] {
        if (ref) ref->OnBackButtonClicked();
    });
    auto& help = IconButton(header, "HelpButton", {364, half - 120}, UiSpriteNames::IconHelp, UiStyle::Accent,
                            UiStyle::OnColour);
    auto* helpAction = help.gameObject()->AddComponent<Tutorial::PagedTutorial::PagedTutorialAccessButtonAction>();
    Engine::Ref<Tutorial::PagedTutorial::PagedTutorialAccessButtonAction> helpRef(helpAction);
    help.onClick.AddPermanentListener([helpRef] {
        if (helpRef) helpRef->OpenPagedTutorial();
    });
    screen.pagedTutorialAccessButton = helpRef;

    auto& name = Label(header, "PackageName", {0, half - 120}, {520, 96}, UiStyle::TitleSize, UiStyle::Ink, true);
    screen.packageNameText = Engine::Ref<OstrelLocalization::UI::TextLocalize>(&Localized(name, ""));

    // The crown of the package, grey until it is complete, and the completed package's star.
    auto& crown = Element(header, "Crown", {-340, -half + 110}, {120, 120});
    screen.crownImage = Engine::Ref<Engine::Image>(&SpriteImage(crown, UiSpriteNames::Crown, Engine::Color::white()));
    screen.crownCompletedSprite = Art::UiSprites::Get(UiSpriteNames::Crown);
    screen.crownNotCompletedSprite = Art::UiSprites::Get(UiSpriteNames::CrownEmpty);
    auto& star = Element(header, "CompletedStar", {340, -half + 110}, {112, 112});
    screen.completedPackStarImage =
        Engine::Ref<Engine::Image>(&SpriteImage(star, UiSpriteNames::Star, Engine::Color::white()));
    screen.classicPackStarSprite = Art::UiSprites::Get(UiSpriteNames::Star);
    screen.expertPackStarSprite = Art::UiSprites::Get(UiSpriteNames::Star);
    star.SetActive(false);

    // The progress bar: a grey track, a green fill, the count on top.
    auto& track = Element(header, "Progress", {0, -half + 110}, {480, 56});
    SpriteImage(track, UiSpriteNames::Chip, UiStyle::GridLine);
    auto* slider = track.AddComponent<Engine::Slider>();
    slider->interactable = false;
    slider->wholeNumbers = true;
    auto& fillArea = Element(track, "FillArea", {0, 0}, {0, 0});
    Stretch(fillArea);
    auto& fill = Element(fillArea, "Fill", {0, 0}, {0, 0});
    SpriteImage(fill, UiSpriteNames::Chip, UiStyle::Success);
    slider->fillRect = Engine::Ref<Engine::GameObject>(&fill);
    screen.progressSlider = Engine::Ref<Engine::Slider>(slider);
    screen.packageProgressText =
        Engine::Ref<Engine::Text>(&Label(track, "Count", {0, 2}, {400, 52}, UiStyle::CounterSize, UiStyle::Ink, true));
}

// A panel in place of the tiles: a title, a message and a button back to the map; hidden.
Engine::Ref<Engine::GameObject> MessagePanel(Engine::GameObject& root, LevelSelectGraphics& screen,
                                             const std::string& name, const std::string& titleKey,
                                             const std::string& messageKey) {
    auto& panel = Element(root, name, {0, -80}, {920, 760});
    SpriteImage(panel, UiSpriteNames::Panel, UiStyle::Board);
    Localized(Label(panel, "Title", {0, 220}, {800, 110}, UiStyle::TitleSize, UiStyle::Ink, true), titleKey);
    Localized(Label(panel, "Message", {0, 20}, {780, 240}, UiStyle::BodySize, UiStyle::InkSoft, false), messageKey);
    auto& back = SpriteButton(panel, "BackButton", {0, -236}, {600, 160}, UiStyle::Primary);
    Localized(
        Label(*back.gameObject(), "Label", {0, kFaceLift}, {536, 112}, UiStyle::ButtonSize, UiStyle::OnColour, true),
        "LevelSelectNoInternetBackLocaleKey");
    Engine::Ref<LevelSelectGraphics> ref(&screen);
    back.onClick.AddPermanentListener([ref] {
        if (ref) ref->OnBackButtonClicked();
    });
    panel.SetActive(false);
    return Engine::Ref<Engine::GameObject>(&panel);
}

void BuildNoInternet(Engine::GameObject& root, LevelSelectGraphics& screen) {
    screen.checkInternetConnectionParent =
        MessagePanel(root, screen, "CheckInternetConnection", "LevelSelectNoInternetTitleLocaleKey",
                     "LevelSelectNoInternetMessageLocaleKey");
    screen.damagedPackageParent = MessagePanel(root, screen, "DamagedPackage", "LevelSelectDamagedTitleLocaleKey",
                                               "LevelSelectDamagedMessageLocaleKey");
}

void BuildLevelSelect(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(Constants::SceneNames::LevelSelect);
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<HideLoadingWhenReady>();
    auto& backdrop = Element(*root, "Background", {0, 0}, {0, 0});
    Stretch(backdrop);
    auto* background = backdrop.AddComponent<Engine::Image>();
    background->color = UiStyle::Background;
    background->raycastTarget = false;

    // The screen's behaviour wakes once its references are set.
    auto& content = Element(*root, "LevelSelect", {0, 0}, {0, 0});
    Stretch(content);
    content.SetActive(false);
    auto* screen = content.AddComponent<LevelSelectGraphics>();
    screen->background = Engine::Ref<Engine::Image>(background);
    screen->levelSelectorGroupTemplate = LevelSelectScene::RowTemplate;
    BuildHeader(content, *screen);

    const float gridTop = UiStyle::ScreenMargin + kHeaderHeight + UiStyle::Space5;
    auto& grid = TopElement(content, "Levels", gridTop, {1080, 1920 - gridTop - UiStyle::ScreenMargin});
    auto* layout = grid.AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = kGap;
    layout->childAlignment = Engine::TextAnchor::UpperCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    screen->levelSelectorParent = Engine::Ref<Engine::GameObject>(&grid);

    auto& loading = Element(content, "Loading", {0, -80}, {800, 120});
    Localized(Label(loading, "Label", {0, 0}, {800, 120}, UiStyle::HeadingSize, UiStyle::InkSoft, true),
              "LevelSelectLoadingLocaleKey");
    loading.SetActive(false);
    screen->loadingIndicatorParent = Engine::Ref<Engine::GameObject>(&loading);
    BuildNoInternet(content, *screen);
    content.SetActive(true);
}

}  // namespace

void LevelSelectScene::RegisterScenes() {
    Engine::Prefabs::Register(RowTemplate, &BuildRow);
    Engine::Prefabs::Register(TileTemplate, &BuildTile);
    Engine::Prefabs::Register(FillerTemplate, &BuildFiller);
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::LevelSelect, Constants::SceneNames::LevelSelect,
                                        &BuildLevelSelect);
}

}  // namespace Quintara::LevelSelect
