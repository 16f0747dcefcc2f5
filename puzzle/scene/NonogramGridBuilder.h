#pragma once
#include <memory>
#include <vector>

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "nonogram/board/NonogramCellChange.h"
#include "nonogram/levels/LineDividerScriptableObject.h"
#include "puzzle/scene/CluesView.h"
#include "puzzle/screen/BoardGraphics.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class ScrollRect;
}  // namespace Engine

namespace Quintara::Nonogram {

class NonogramBoard;
class NonogramCellGraphics;
class NonogramGraphics;
class NonogramGridTouchArea;
class NonogramMiniMap;

// The board the player touches: the mini map in the corner, the column clues above the grid,
// the row clues left of it, the cells with their divider lines. Builds itself over the level
// screen's board in five steps a frame apart, fits the puzzle area (only ever scaling down), and
// plays the cell changes the screen and the powerups push. Zoomed in, the clue strips stay at the
// view's edges while their lines pass under them (PinClueStrips): drawn over the grid, on a
// backing that keeps the cells beneath from taking touches there.
class NonogramGridBuilder : public Engine::Behaviour, public BoardGraphics {
public:
    // Scene-supplied layout numbers (canvas units) and references.
    float marginScaleRatio = 1.0f;
    float preferredGridSize = 160.0f;
    float preferredFontSize = 112.0f;  // 0.7 of a cell
    float cardMargin = 20.0f;
    // The clue numbers' size on the canvas from which a player reads them without effort; the
    // zoom control opens at the scale that reaches it.
    float readableFontSize = 60.0f;
    float preferredLineSize = 6.0f;
    LineDividerScriptableObject lineDividerParameters;
    Engine::Ref<Engine::GameObject> levelPuzzleArea;
    Engine::Ref<Engine::ScrollRect> scroll;
    // Plays the sound of a cell's new state (the level's sounds); none when not set.
    std::function<void(NonogramCellState)> playCellSound;

    NonogramGridBuilder();
    ~NonogramGridBuilder() override;

    // BoardGraphics
    Engine::Routine Init(INonogramScreen& graphics, INonogramInteractor& interactor) override;
    void PushChange(int x, int y, NonogramCellState state) override;
    void ResolveChanges() override;
    void ResolveCellChanges(bool skipAnimation) override;
    void ResolveClueChanges() override;
    void LockGrid() override;
    void UnlockGrid() override;
    void BlockedByAssistAnimation(int x, int y) override;
    void HighlightCell(int x, int y, HighlightType type) override;
    void UnhighlightCell(int x, int y) override;
    int GetLineAmount(LineType lineType) const override;
    CluesGraphics& Clues() override { return clues_; }

    // Fits the board to its area again (after a new size of the area) and puts the zoomed view
    // back inside it: the level's whole layout, as a fresh build at this size makes it.
    void Relayout() override;
    // Moves the clue strips and the mini map's corner so that they stay inside `view` (a canvas
    // rectangle) while their lines do; back in place when the board lies wholly in the view.
    void PinClueStrips(const Engine::Rect& view);
    // The zoom at which the clue numbers reach readableFontSize on the canvas (1 when they do
    // already at the fitted scale).
    float ReadableZoomScale() const;

    void ForceVisualUpdate();
    void UpdateCellColor(int x, int y, NonogramCellState state, bool skipAnimation);
    void UpdateCluesColor(int x, int y);
    std::vector<NonogramCellGraphics*> GetAllCellsFrom(LineType lineType, int index) const;
    void HideGrid();
    void ShowGrid();

    // What the build made.
    bool IsBuilt() const { return built_; }
    CluesView& CluesViews() { return clues_; }
    NonogramCellGraphics* Cell(int x, int y) const;
    NonogramMiniMap* MiniMap() const { return miniMap_; }
    Engine::GameObject* RowCluePanel() const { return rowCluePanel_; }
    Engine::GameObject* ColumnCluePanel() const { return columnCluePanel_; }
    Engine::GameObject* GridObject() const { return grid_; }
    // The centre of cell (x, y) in canvas units, as the layout last placed it.
    Engine::Vector2 CellCanvasCenter(int x, int y) const;
    // The number of divider lines between the cell groups of a side of n cells, every d cells.
    static int GetLineDividerAmount(int n, int d);

private:
    Engine::Routine BuildNonogram();
    void DestroyDefaultGrid();
    void GenerateRowClueHolders();
    void GenerateColumnClueHolders();
    void SetGrid();
    void SetGridLines();
    void SetScale();
    void SetCanvasAlpha(float alpha);
    int DividerEvery(int n) const;

    std::shared_ptr<NonogramBoard> board_;
    INonogramInteractor* interactor_ = nullptr;
    NonogramGraphics* graphics_ = nullptr;
    CluesView clues_;
    std::vector<NonogramCellGraphics*> cells_;  // [x * height + y]
    std::vector<NonogramCellChange> cellChanges_;
    std::vector<int> rowClueChanges_;
    std::vector<int> columnClueChanges_;
    Engine::GameObject* rowCluePanel_ = nullptr;
    Engine::GameObject* columnCluePanel_ = nullptr;
    Engine::GameObject* corner_ = nullptr;
    Engine::GameObject* grid_ = nullptr;
    Engine::GameObject* card_ = nullptr;
    Engine::GameObject* gridLines_ = nullptr;
    NonogramMiniMap* miniMap_ = nullptr;
    NonogramGridTouchArea* touchArea_ = nullptr;
    Engine::CanvasGroup* group_ = nullptr;
    Engine::CanvasGroup* gridGroup_ = nullptr;
    float rowPanelWidth_ = 0.0f;
    float rowNumberStep_ = 0.0f;
    float columnPanelHeight_ = 0.0f;
    float fitScale_ = 1.0f;
    int width_ = 0;
    int height_ = 0;
    bool built_ = false;
};

}  // namespace Quintara::Nonogram
