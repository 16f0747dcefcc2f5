#include "puzzle/scene/NonogramScene.h"

#include "campaigns/NonogramSceneArguments.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/KVSafeArea.h"
#include "presentation/ads/NonogramBannerLayout.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/endscreen/EndGameScreen.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/hud/LevelHud.h"
#include "puzzle/hud/NonogramAudio.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramZoomScrollView.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/screen/NonogramPopupTriggers.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using Art::UiStyle;
using Campaign::NonogramSceneArguments;
using UI::Stretched;

void NonogramScene::Register() {
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::Nonogram, Constants::SceneNames::Nonogram,
                                        &NonogramScene::Build);
}

void NonogramScene::Build(Engine::Scene& scene) {
    auto* root = scene.CreateRoot("NonogramCanvas");
    root->AddComponent<Engine::Canvas>();
    auto& background = Stretched(*root, "Background");
    background.AddComponent<Engine::Image>()->color = UiStyle::Background;
    auto* safe = &Stretched(*root, "SafeArea");
    safe->AddComponent<KVKit::KVSafeArea>();
    // The screen above the banner strip: all of the safe area while no banner shows.
    auto* screenArea = &Stretched(*safe, "NonBannerArea");
    auto& banner = Ads::NonogramBannerLayout::Build(*safe, *screenArea);

    // The board area: a masked viewport that scrolls its content while zoomed in. The content is
    // the board's card, centred; the board sizes it when it fits itself to the area. The area ends
    // above the buttons over the bottom bar, so that no cell ever lies under one of them.
    auto* area =
        &Stretched(*screenArea, "LevelPuzzleArea",
                   {.top = LevelHud::TopBarHeight, .bottom = LevelHud::BottomBarHeight + LevelHud::ButtonRowHeight});
    area->AddComponent<Engine::RectMask>();
    auto* catcher = area->AddComponent<Engine::Image>();
    catcher->color = Engine::Color::clear();  // takes the drags on the margin, which scroll the board
    auto* content = Engine::GameObject::Create("BoardContent", area);
    content->rectTransform.anchorMin = content->rectTransform.anchorMax = content->rectTransform.pivot = {0.5f, 0.5f};
    auto* boardGroup = content->AddComponent<Engine::CanvasGroup>();
    auto* scroll = area->AddComponent<Engine::ScrollRect>();
    scroll->content = content;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;  // the board stops where the finger leaves it

    auto* boardObject = Engine::GameObject::Create("NonogramBoard", content);
    boardObject->rectTransform.anchorMin = boardObject->rectTransform.anchorMax = {0.5f, 0.5f};
    auto* board = boardObject->AddComponent<NonogramGridBuilder>();
    board->levelPuzzleArea = area;
    board->scroll = scroll;

    auto* zoom = area->AddComponent<NonogramZoomScrollView>();
    zoom->objectToScale = content;
    zoom->nonogramScroll = scroll;
    zoom->nonogramCanvasGroup = boardGroup;
    zoom->board = board;

    auto* screen = root->AddComponent<NonogramGraphics>();
    screen->boardGraphics = board;
    screen->zoomScrollGraphics = zoom;
    screen->banner = Engine::Ref<Ads::NonogramBannerLayout>(&banner);
    screen->nonogramPopupTriggers = Engine::Ref<NonogramPopupTriggers>(root->AddComponent<NonogramPopupTriggers>());
    LevelHud::Build(*screenArea, *screen);
    // The end-of-level screen lies over everything, hidden until the level ends.
    screen->endGameGraphics = &EndGameScreen::Build(*safe);
    // The cell sounds are the heads-up display's.
    if (auto* audio = root->GetComponentInChildren<NonogramAudio>(true)) {
        Engine::Ref<NonogramAudio> sounds(audio);
        board->playCellSound = [sounds](NonogramCellState state) {
            if (sounds) sounds->PlayCellSFX(state);
        };
    }
}

NonogramScene::Parts NonogramScene::Find() {
    Parts parts;
    for (Engine::Canvas* canvas : Engine::Canvas::ActiveCanvases()) {
        Engine::GameObject* root = canvas->gameObject();
        if (root->name != "NonogramCanvas") continue;
        parts.canvasRoot = root;
        parts.safeArea = root->FindChild("SafeArea");
        parts.screen = root->GetComponent<NonogramGraphics>();
        parts.board = root->GetComponentInChildren<NonogramGridBuilder>();
        parts.zoom = root->GetComponentInChildren<NonogramZoomScrollView>();
        break;
    }
    return parts;
}

}  // namespace Quintara::Nonogram
