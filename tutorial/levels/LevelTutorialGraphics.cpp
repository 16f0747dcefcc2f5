/*
 * Gives the level scripts their shared building blocks: coroutine steps that can overlap,
 * animations placed on the puzzle's canvas, and null-tolerant access to the board's clues, cells
 * and grid. The waits for started steps finish in HoldIfEnded, which keeps a script from running
 * on after its tutorial has ended. The board helpers do nothing or return null or an empty list
 * when the view they need is absent, so a script that needs a result has to check it.
 */
#include "tutorial/levels/LevelTutorialGraphics.h"

#include <algorithm>

#include "engine/anim/TimelineDirector.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "framework/app/KVApp.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"
#include "puzzle/scene/CluesView.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/screen/NonogramGraphics.h"

namespace Quintara::Tutorial {

Engine::RoutineHandle LevelTutorialGraphics::StartStep(Engine::Routine step) { return StartRoutine(std::move(step)); }

// The started step may have stopped because the tutorial ended and not because the player
// completed it, so the hold comes after the wait and decides whether the caller resumes.
Engine::Routine LevelTutorialGraphics::AwaitStep(Engine::RoutineHandle step) {
    co_await step;
    auto hold = HoldIfEnded();
    co_await std::move(hold);
}

Engine::Routine LevelTutorialGraphics::Together(Engine::Routine first, Engine::Routine second) {
    // Both steps are started before either is awaited. Awaiting them one after the other then
    // costs only as long as the slower one, and the player may finish them in either order.
    const Engine::RoutineHandle a = StartStep(std::move(first));
    const Engine::RoutineHandle b = StartStep(std::move(second));
    co_await a;
    co_await b;
    auto hold = HoldIfEnded();
    co_await std::move(hold);
}

Engine::Routine LevelTutorialGraphics::HoldIfEnded() {
    // Forever never completes, so whoever awaits this stays suspended; while the tutorial runs,
    // the routine ends at once.
    if (TutorialEnded()) co_await Forever();
}

Engine::TimelineDirector* LevelTutorialGraphics::PlayAnimationOnLevelCanvas(const std::string& templateName) {
    Engine::GameObject* canvas = nullptr;
    // Climbs from the puzzle screen's own object through its parents and stops at the nearest one
    // that carries a Canvas.
    if (nonogramGraphics)
        for (Engine::GameObject* o = nonogramGraphics->gameObject(); o && !canvas; o = o->parent())
            if (o->GetComponent<Engine::Canvas>()) canvas = o;
    if (!canvas) {
        FailTutorial("the level's canvas is missing for " + templateName);
        return nullptr;
    }
    auto* object = KVKit::KVApp::InstanceManager().Instantiate(templateName, canvas, false);
    auto* director = object ? object->GetComponent<Engine::TimelineDirector>() : nullptr;
    if (!director) {
        // A copy without a director could never play or end, so it is removed before the failure
        // is reported and does not stay on the canvas.
        if (object) Engine::Destroy(object);
        FailTutorial("the animation " + templateName + " could not be made");
        return nullptr;
    }
    director->Play();
    return director;
}

void LevelTutorialGraphics::PlaceOverColumn(Engine::TimelineDirector& animation, int column) const {
    auto* card = animation.gameObject()->FindChild("Card");
    auto* first = card ? card->FindChild("Cell0") : nullptr;
    auto* second = card ? card->FindChild("Cell1") : nullptr;
    const auto cells = CellViews({{column, 0}, {column, 1}});
    const auto* canvas = Engine::Canvas::Of(*animation.gameObject());
    // With any of these views absent the card keeps the position and scale its template gave it,
    // and the animation still plays.
    if (!first || !second || cells.size() != 2 || !canvas) return;
    const auto top = Engine::RectLayout::CanvasRectOf(*cells[0]->gameObject());
    const auto next = Engine::RectLayout::CanvasRectOf(*cells[1]->gameObject());
    if (!top || !next) return;
    // The card's cells take the board's pitch, and its first cell goes over the column's top cell;
    // the animation spreads over the whole canvas with the card anchored at its middle, and the
    // card stays whole on the screen.
    const float cardPitch = first->rectTransform.anchoredPosition.y - second->rectTransform.anchoredPosition.y;
    const float boardPitch = top->y - next->y;
    // With a card pitch of 100, a board pitch of 80 gives a scale of 0.8, while a pitch of 30
    // gives 0.3 and is raised to 0.5. A card pitch of zero or less would make the division
    // meaningless, so the scale stays 1.
    const float scale = cardPitch > 0 ? std::clamp(boardPitch / cardPitch, 0.5f, 1.5f) : 1.0f;
    card->rectTransform.localScale = {scale, scale};
    const Engine::Vector2 half = canvas->CanvasSize() * 0.5f;
    const Engine::Vector2 size = card->rectTransform.sizeDelta * scale;
    auto keepInside = [](float centre, float extent, float halfRoom) {
        // For a half room of 540, an extent of 200 and a margin of 20, room is 420 and a centre of
        // 500 becomes 420. A card too large for the canvas gets room 0 and is centred; without the
        // max, clamp would receive a lower bound above its upper one.
        const float room = std::max(0.0f, halfRoom - extent / 2 - Art::UiStyle::ScreenMargin);
        return std::clamp(centre, -room, room);
    };
    auto& at = card->rectTransform.anchoredPosition;
    // Canvas rectangles are measured from the canvas's corner but the card from its middle, hence
    // the subtraction of half.
    at.x = keepInside(top->x + top->width / 2 - half.x, size.x, half.x);
    // The card is moved so that Cell0, not the card's own centre, meets the top cell. If that cell
    // lies 200 above the middle and Cell0 sits 160 up in a card scaled by 0.5, the card goes to
    // 120.
    at.y =
        keepInside(top->y + top->height / 2 - half.y - first->rectTransform.anchoredPosition.y * scale, size.y, half.y);
}

Nonogram::CluesView* LevelTutorialGraphics::Clues() const {
    return boardGraphics ? &boardGraphics->CluesViews() : nullptr;
}

Nonogram::ClassicNonogramClueHolderGraphics* LevelTutorialGraphics::ClueHolder(Nonogram::LineType lineType,
                                                                               int index) const {
    auto* clues = Clues();
    // Holder returns a reference and so cannot report a missing line; the index is checked against
    // the board's line count first.
    if (!clues || !boardGraphics || index < 0 || index >= boardGraphics->GetLineAmount(lineType)) return nullptr;
    return &clues->Holder(lineType, index);
}

void LevelTutorialGraphics::SwitchToolBarOn() {
    if (!bottomHud) return;
    bottomHud->EnableHud(true);
    bottomHud->SetZoomButtonActive(false);
    bottomHud->SetUndoButtonActive(false);
}

void LevelTutorialGraphics::HideAllClueHolders() {
    if (auto* clues = Clues()) clues->HideAllClues();
}

void LevelTutorialGraphics::HideGrid() {
    if (boardGraphics) boardGraphics->HideGrid();
}

void LevelTutorialGraphics::ShowGrid() {
    if (boardGraphics) boardGraphics->ShowGrid();
}

std::vector<Nonogram::NonogramCellGraphics*> LevelTutorialGraphics::CellViews(
    const std::vector<std::pair<int, int>>& positions) const {
    std::vector<Nonogram::NonogramCellGraphics*> views;
    if (!boardGraphics) return views;
    for (const auto& [x, y] : positions) {
        auto* view = boardGraphics->Cell(x, y);
        // One missing view discards those already collected, so callers never get a partial list
        // and need only test for empty.
        if (!view) return {};
        views.push_back(view);
    }
    return views;
}

}  // namespace Quintara::Tutorial
