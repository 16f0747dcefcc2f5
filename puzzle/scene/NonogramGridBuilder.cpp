/*
 * Builds the board on screen from its clues and cells, fits it to the space it is given, and
 * afterwards passes on changes of cells and clues. Init takes the board and awaits BuildNonogram,
 * whose first step measures the panels that the later steps fill; the scale comes last. After
 * that, moves queue their changes with PushChange, and ResolveChanges shows them on the cells, the
 * mini map and the clue holders. Positions are in board units with the origin at the bottom left,
 * while rows are counted from the top, so heights are flipped throughout.
 */
#include "puzzle/scene/NonogramGridBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/board/NonogramCell.h"
#include "nonogram/clues/LineClue.h"
#include "nonogram/clues/Segment.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "puzzle/scene/NonogramGridTouchArea.h"
#include "puzzle/scene/NonogramMiniMap.h"
#include "puzzle/scene/NonogramZoomScrollView.h"
#include "puzzle/screen/NonogramGraphics.h"

namespace Quintara::Nonogram {

using Art::UiStyle;
using UI::Fill;

namespace {

// Row numbers stand side by side, each as wide as the widest one needs (in font sizes).
float RowNumberStep(const std::vector<std::shared_ptr<LineClue>>& rows) {
    // One number of two digits in any row widens the step for all rows, which keeps the numbers of
    // different rows in line. At a font size of 20 the step is 26 instead of 17.
    for (const auto& clue : rows)
        for (const auto& segment : clue->Segments)
            if (segment->paintedCellCount >= 10) return 1.3f;
    return 0.85f;
}

// A child placed by its bottom-left corner in its parent's units.
Engine::GameObject* Place(const std::string& name, Engine::GameObject* parent, float x, float y, float w, float h) {
    auto* o = Engine::GameObject::Create(name, parent);
    auto& rt = o->rectTransform;
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.0f, 0.0f};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return o;
}

std::size_t MaxSegments(const std::vector<std::shared_ptr<LineClue>>& clues) {
    // Starts at one, so a panel keeps room for a number even when no line has a segment.
    std::size_t most = 1;
    for (const auto& c : clues) most = std::max(most, c->Segments.size());
    return most;
}

void DestroyChilds(Engine::GameObject* parent) {
    if (!parent) return;
    // Walks from the last child down, so the indexes still to come stay valid even if a child
    // leaves the list at once.
    for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Destroy(parent->GetChild(i));
}

}  // namespace

// The table is indexed by side length, so 101 entries cover lengths 0 to 100. Entry 0 is zero,
// which DividerEvery answers with no dividers.
NonogramGridBuilder::NonogramGridBuilder() {
    // A divider after every five cells on every side length.
    lineDividerParameters.cellDividerCount.assign(101, 5);
    lineDividerParameters.cellDividerCount[0] = 0;
}

NonogramGridBuilder::~NonogramGridBuilder() = default;

// Needs a NonogramGraphics that already has its board; otherwise it logs and builds nothing. The
// interactor is kept as a plain pointer and handed to the cells, so it has to outlive the grid.
Engine::Routine NonogramGridBuilder::Init(INonogramScreen& graphics, INonogramInteractor& interactor) {
    graphics_ = dynamic_cast<NonogramGraphics*>(&graphics);
    interactor_ = &interactor;
    board_ = graphics_ ? graphics_->Board() : nullptr;
    if (!board_) {
        Engine::Debug::LogError("[NonogramGridBuilder] The level screen has no board to show");
        co_return;
    }
    width_ = board_->Width();
    height_ = board_->Height();
    // Filled with null first: until SetGrid has made the cells, Cell returns null and its callers
    // do nothing.
    cells_.assign(static_cast<std::size_t>(width_ * height_), nullptr);
    clues_.Init(board_->ColumnClues(), board_->RowClues());
    co_await BuildNonogram();
    // A loaded board shows at once, without animation, every clue holder coloured for its state.
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y) {
            UpdateCellColor(x, y, board_->Cell(x, y).State(), true);
            UpdateCluesColor(x, y);
        }
}

Engine::Routine NonogramGridBuilder::BuildNonogram() {
    // Hidden until SetScale has run, so that the board is not seen at its unscaled size during the
    // awaited frame.
    SetCanvasAlpha(0.0f);
    DestroyDefaultGrid();
    GenerateRowClueHolders();
    GenerateColumnClueHolders();
    if (miniMap_) {
        miniMap_->Initialize(*board_);
        // Placed here with the provisional outline; SetScale fits it again once the outline for
        // the final scale is known.
        miniMap_->FitToParent(rowPanelWidth_, columnPanelHeight_);
    }
    SetGrid();
    // The parts above read nothing a frame settles, so they are made at once. The scale waits for
    // the end of the frame: the safe area places the board's area in the frame's late update.
    co_await Engine::EndOfFrame();
    SetScale();
    SetCanvasAlpha(1.0f);
    // Set only now, so a Relayout that arrives during the wait does nothing and leaves the first
    // scaling to the line above.
    built_ = true;
}

// Clears what was there, then measures and creates the panels. It has to run before the clue
// holders and the grid are made, since they take their sizes and parents from here.
void NonogramGridBuilder::DestroyDefaultGrid() {
    DestroyChilds(gameObject());
    const float g = preferredGridSize;
    const float f = preferredFontSize;
    rowNumberStep_ = f * RowNumberStep(board_->RowClues());
    // Room for the longest clue plus a margin of 0.6 font sizes. At font size 20 with at most
    // three one-digit numbers the step is 17 and the panel 63 wide.
    rowPanelWidth_ = static_cast<float>(MaxSegments(board_->RowClues())) * rowNumberStep_ + f * 0.6f;
    // Stacked numbers need one font size each, whatever their digits: four of them at size 20,
    // with the half-size margin, make 90.
    columnPanelHeight_ = static_cast<float>(MaxSegments(board_->ColumnClues())) * f * 1.0f + f * 0.5f;
    const float gridW = g * static_cast<float>(width_);
    const float gridH = g * static_cast<float>(height_);
    gameObject()->rectTransform.sizeDelta = {rowPanelWidth_ + gridW, columnPanelHeight_ + gridH};
    group_ = GetComponent<Engine::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<Engine::CanvasGroup>();

    // The white card the board lies on: beside the board, not in it, so that its corners keep
    // their size whatever the board's scale.
    if (!card_ && gameObject()->parent()) {
        card_ = Engine::GameObject::Create("Card", gameObject()->parent());
        card_->rectTransform.anchorMin = card_->rectTransform.anchorMax = {0.5f, 0.5f};
        // Takes the board's place among the siblings, which puts the card before the board and
        // thus beneath it.
        card_->SetSiblingIndex(gameObject()->GetSiblingIndex());
        auto* cardImage = &Fill(*card_, UiStyle::Board);
        // Slicing is set only when the sprite was found; without it the card remains a plain
        // filled rectangle.
        if ((cardImage->sprite = Art::UiSprites::Get(Art::UiSpriteNames::Panel)))
            cardImage->type = Engine::Image::Type::Sliced;
    }
    // Drawn in this order: pinned while zoomed, the clue strips lie over the grid and the corner
    // over both. Their backings take the touches there, so no cell under a strip is played.
    grid_ = Place("Grid", gameObject(), rowPanelWidth_, 0.0f, gridW, gridH);
    rowCluePanel_ = Place("RowCluePanel", gameObject(), 0.0f, 0.0f, rowPanelWidth_, gridH);
    Fill(*rowCluePanel_, UiStyle::Board, true);
    columnCluePanel_ = Place("ColumnCluePanel", gameObject(), rowPanelWidth_, gridH, gridW, columnPanelHeight_);
    Fill(*columnCluePanel_, UiStyle::Board, true);
    corner_ = Place("MiniMap", gameObject(), 0.0f, gridH, rowPanelWidth_, columnPanelHeight_);
    Fill(*corner_, UiStyle::Board, true);
    miniMap_ = corner_->AddComponent<NonogramMiniMap>();
    miniMap_->outlineThickness = std::max(2.0f, preferredLineSize * 0.75f);
}

void NonogramGridBuilder::GenerateRowClueHolders() {
    const float g = preferredGridSize;
    clues_.RowHolders.clear();
    for (int y = 0; y < height_; ++y) {
        // Row 0 is the top row but y grows upwards: with 10 rows of 40 units, row 0 starts at 360
        // and row 9 at 0.
        const float top = static_cast<float>(height_ - 1 - y) * g;
        auto* o = Place("RowClueHolder", rowCluePanel_, 0.0f, top + 1.0f, rowPanelWidth_ - 2.0f, g - 2.0f);
        auto* holder = o->AddComponent<ClassicNonogramClueHolderGraphics>();
        holder->Init(y, *board_->RowClues()[static_cast<std::size_t>(y)], rowNumberStep_,
                     static_cast<int>(preferredFontSize));
        // Added in row order, so a holder's place in the list is its row index.
        clues_.RowHolders.push_back(holder);
    }
}

void NonogramGridBuilder::GenerateColumnClueHolders() {
    const float g = preferredGridSize;
    clues_.ColumnHolders.clear();
    for (int x = 0; x < width_; ++x) {
        auto* o = Place("ColumnClueHolder", columnCluePanel_, static_cast<float>(x) * g + 1.0f, 2.0f, g - 2.0f,
                        columnPanelHeight_ - 2.0f);
        auto* holder = o->AddComponent<ClassicNonogramClueHolderGraphics>();
        // The step here is the whole font size, the same one that columnPanelHeight_ was computed
        // with; changing one without the other would make long clues overflow or leave a hole.
        holder->Init(x, *board_->ColumnClues()[static_cast<std::size_t>(x)], preferredFontSize,
                     static_cast<int>(preferredFontSize));
        clues_.ColumnHolders.push_back(holder);
    }
}

void NonogramGridBuilder::SetGrid() {
    const float g = preferredGridSize;
    // The thin grid lines are the grid's own fill showing between the cells. Each cell is inset by
    // two hundredths of its size but at least one unit: 1.6 at a size of 80, and 1 at 50 or less.
    const float gap = std::max(1.0f, g * 0.02f);
    Fill(*grid_, UiStyle::GridLine, true);
    gridGroup_ = grid_->AddComponent<Engine::CanvasGroup>();
    // Reading order: rows from the top, columns from the left.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            auto* o =
                Place("Cell_" + std::to_string(x) + "_" + std::to_string(y), grid_, static_cast<float>(x) * g + gap,
                      static_cast<float>(height_ - 1 - y) * g + gap, g - 2.0f * gap, g - 2.0f * gap);
            // Place works from the corner, but the press-in scaling must shrink the cell about its
            // middle. The pivot is therefore moved to the centre and the position shifted by half
            // the cell's size to keep it where it was: 38.4 for a cell of 80 with a gap of 1.6.
            o->rectTransform.pivot = {0.5f, 0.5f};
            o->rectTransform.anchoredPosition += Engine::Vector2{g * 0.5f - gap, g * 0.5f - gap};
            Fill(*o, UiStyle::Board, true);
            auto* cell = o->AddComponent<NonogramCellGraphics>();
            cell->Init(x, y, interactor_, graphics_);
            // Stored column by column: on a board 10 high, cell (2, 3) is at index 23. Cell uses
            // the same formula, and the two must change together.
            cells_[static_cast<std::size_t>(x * height_ + y)] = cell;
        }
    // Made after the cells so that the thick dividers are drawn over them.
    SetGridLines();
    touchArea_ = grid_->AddComponent<NonogramGridTouchArea>();
    touchArea_->Init(interactor_);
}

// Counts the inner dividers only, since the frame covers the far edge: with d at 5, a length of 10
// gives one, and both 12 and 15 give two. d must be above zero.
int NonogramGridBuilder::GetLineDividerAmount(int n, int d) { return (n + d - 1) / d - 1; }

// Returns the number of cells between dividers, or 0 for none when the length lies outside the
// table or its entry is below one. Callers test for that before they divide by it.
int NonogramGridBuilder::DividerEvery(int n) const {
    const auto& counts = lineDividerParameters.cellDividerCount;
    if (n < 0 || static_cast<std::size_t>(n) >= counts.size() || counts[static_cast<std::size_t>(n)] < 1) {
        Engine::Debug::LogWarning(
            "Line Divider value must exist on LineDividerScriptableObject or the value must be higher than Zero");
        return 0;
    }
    return counts[static_cast<std::size_t>(n)];
}

void NonogramGridBuilder::SetGridLines() {
    const float g = preferredGridSize;
    // Each line is centred on the edge between two cells, hence the shifts by half its thickness
    // below.
    const float l = preferredLineSize;
    const float gridW = g * static_cast<float>(width_);
    const float gridH = g * static_cast<float>(height_);
    gridLines_ = Place("GridLines", grid_, 0.0f, 0.0f, gridW, gridH);
    if (const int d = DividerEvery(width_); d > 0)
        for (int i = 1; i <= GetLineDividerAmount(width_, d); ++i)
            Fill(*Place("LineDividerColumn_" + std::to_string(i), gridLines_, static_cast<float>(i * d) * g - l / 2,
                        0.0f, l, gridH),
                 UiStyle::GridDivider);
    // Measured down from the top, as rows are counted: 12 rows of 40 units with a divider every 5
    // put the lines at heights 280 and 80, leaving the short group of two at the bottom.
    if (const int d = DividerEvery(height_); d > 0)
        for (int i = 1; i <= GetLineDividerAmount(height_, d); ++i)
            Fill(*Place("LineDividerRow_" + std::to_string(i), gridLines_, 0.0f,
                        gridH - static_cast<float>(i * d) * g - l / 2, gridW, l),
                 UiStyle::GridDivider);
    // The grid's frame.
    Fill(*Place("FrameLeft", gridLines_, -l / 2, -l / 2, l, gridH + l), UiStyle::GridDivider);
    // The frame pieces are longer than the grid by one line thickness, so that they meet in full
    // corners.
    Fill(*Place("FrameRight", gridLines_, gridW - l / 2, -l / 2, l, gridH + l), UiStyle::GridDivider);
    Fill(*Place("FrameTop", gridLines_, -l / 2, gridH - l / 2, gridW + l, l), UiStyle::GridDivider);
    Fill(*Place("FrameBottom", gridLines_, -l / 2, -l / 2, gridW + l, l), UiStyle::GridDivider);
}

void NonogramGridBuilder::SetScale() {
    const auto own = gameObject()->rectTransform.sizeDelta;
    std::optional<Engine::LayoutSpace> area;
    if (levelPuzzleArea) area = Engine::RectLayout::SpaceOf(*levelPuzzleArea);
    // Without a measurable area the previous scale stays.
    if (!area) return;
    // The card's margin keeps its size on screen whatever the scale.
    const float W = area->rect.width * marginScaleRatio - 2 * cardMargin;
    const float H = area->rect.height * marginScaleRatio - 2 * cardMargin;
    // The board is only ever shrunk, by the tighter of the two sides, so cells stay square. An
    // area 800 wide with a ratio of 1 and a margin of 20 leaves 760, and a board 950 wide is
    // scaled to 0.8. The card is then 760 + 40 = 800 wide and fills the area exactly.
    const float sx = own.x > W ? W / own.x : 1.0f;
    const float sy = own.y > H ? H / own.y : 1.0f;
    // The lower bound keeps the scale positive even when the margins use up the whole area.
    const float s = std::max(0.01f, std::min(sx, sy));
    fitScale_ = s;
    gameObject()->rectTransform.localScale = {s, s};
    const Engine::Vector2 cardSize{own.x * s + 2 * cardMargin, own.y * s + 2 * cardMargin};
    if (card_) {
        card_->rectTransform.anchoredPosition = gameObject()->rectTransform.anchoredPosition;
        card_->rectTransform.sizeDelta = cardSize;
    }
    // The zoomed content is the card: the view scrolls as far as the card's edges and no further.
    if (scroll && scroll->content) scroll->content->rectTransform.sizeDelta = cardSize;
    // The mini map's outline at least two pixels wide at the fitted scale, so that rounding to
    // whole pixels keeps all four of its edges (zooming in only widens it).
    if (miniMap_) {
        const auto* canvas = Engine::Canvas::Of(*gameObject());
        // The outline is given in board units, so two pixels are divided by the pixels per unit: a
        // scale of 0.25 on a canvas factor of 2 is 0.5 pixels per unit and needs an outline of 4.
        const float pixelsPerUnit = s * (canvas ? canvas->ScaleFactor() : 1.0f);
        miniMap_->outlineThickness =
            std::max(std::max(2.0f, preferredLineSize * 0.75f), pixelsPerUnit > 0 ? 2.0f / pixelsPerUnit : 0.0f);
        miniMap_->FitToParent(rowPanelWidth_, columnPanelHeight_);
    }
}

void NonogramGridBuilder::Relayout() {
    if (!built_) return;
    // The scale comes first, because it resizes the scrolled content to which the zoom view is
    // then applied again.
    SetScale();
    if (scroll)
        if (auto* zoom = scroll->GetComponent<NonogramZoomScrollView>()) zoom->ApplyView();
}

float NonogramGridBuilder::ReadableZoomScale() const {
    const float font = preferredFontSize * fitScale_;
    return font > 0 && font < readableFontSize ? readableFontSize / font : 1.0f;
}

// Keeps the clue strips inside the view while the board is zoomed and scrolled. The strips return
// to their own places before measuring, so the result depends on the view alone and repeated calls
// do not add up.
void NonogramGridBuilder::PinClueStrips(const Engine::Rect& view) {
    if (!rowCluePanel_ || !columnCluePanel_ || !corner_) return;
    const float gridW = preferredGridSize * static_cast<float>(width_);
    const float gridH = preferredGridSize * static_cast<float>(height_);
    // Measured from the strips' own places.
    rowCluePanel_->rectTransform.anchoredPosition = {0.0f, 0.0f};
    columnCluePanel_->rectTransform.anchoredPosition = {rowPanelWidth_, gridH};
    corner_->rectTransform.anchoredPosition = {0.0f, gridH};
    const auto space = Engine::RectLayout::SpaceOf(*gameObject());
    const auto rows = Engine::RectLayout::CanvasRectOf(*rowCluePanel_);
    const auto columns = Engine::RectLayout::CanvasRectOf(*columnCluePanel_);
    // If anything cannot be measured, the strips simply remain at their own places.
    if (!space || !rows || !columns || space->scale.x <= 0 || space->scale.y <= 0) return;
    // How far the strips lie outside the view, in the board's units; never past the grid's far end.
    const float right = std::clamp((view.x - rows->x) / space->scale.x, 0.0f, gridW);
    // Canvas distances are divided by the board's scale: a strip whose top is 60 above the view's
    // top at a scale of 0.5 moves down by 120.
    const float down = std::clamp((columns->yMax() - view.yMax()) / space->scale.y, 0.0f, gridH);
    // The row strip follows sideways only and the column strip downwards only, so each number
    // stays beside its line; the corner follows both ways.
    rowCluePanel_->rectTransform.anchoredPosition = {right, 0.0f};
    columnCluePanel_->rectTransform.anchoredPosition = {rowPanelWidth_, gridH - down};
    corner_->rectTransform.anchoredPosition = {right, gridH - down};
}

void NonogramGridBuilder::SetCanvasAlpha(float alpha) {
    // Looked up or added here as well, because BuildNonogram hides the board before
    // DestroyDefaultGrid has set the group.
    if (!group_) group_ = GetComponent<Engine::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<Engine::CanvasGroup>();
    group_->alpha = alpha;
}

NonogramCellGraphics* NonogramGridBuilder::Cell(int x, int y) const {
    // Both coordinates need checking, since a y that is too large would silently hit another
    // column: on a board 10 high, (1, 12) would give index 22, which is cell (2, 2).
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    return cells_[static_cast<std::size_t>(x * height_ + y)];
}

// Gives the zero vector when the cell does not exist or its rectangle cannot be measured, which
// callers cannot tell from a real centre at the origin.
Engine::Vector2 NonogramGridBuilder::CellCanvasCenter(int x, int y) const {
    const NonogramCellGraphics* cell = Cell(x, y);
    if (!cell) return {};
    const auto rect = Engine::RectLayout::CanvasRectOf(*cell->gameObject());
    return rect ? Engine::Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2} : Engine::Vector2{};
}

// Queues a change without showing it. Cell changes are all kept in order, but a line is listed
// once however many of its cells change: cells (2, 3) to (2, 5) leave three cell changes, column 2
// and rows 3, 4 and 5.
void NonogramGridBuilder::PushChange(int x, int y, NonogramCellState state) {
    cellChanges_.emplace_back(x, y, state);
    if (std::find(columnClueChanges_.begin(), columnClueChanges_.end(), x) == columnClueChanges_.end())
        columnClueChanges_.push_back(x);
    if (std::find(rowClueChanges_.begin(), rowClueChanges_.end(), y) == rowClueChanges_.end())
        rowClueChanges_.push_back(y);
}

void NonogramGridBuilder::ResolveChanges() {
    ResolveCellChanges(false);
    ResolveClueChanges();
}

void NonogramGridBuilder::ResolveCellChanges(bool skipAnimation) {
    // The queue is taken over before it is walked, so a change pushed from within playCellSound
    // waits for the next call instead of altering the list in use.
    const auto changes = std::exchange(cellChanges_, {});
    for (const NonogramCellChange& change : changes) {
        UpdateCellColor(change.X, change.Y, change.State, skipAnimation);
        if (miniMap_) miniMap_->UpdateCellChange(change);
        if (playCellSound) playCellSound(change.State);
    }
}

void NonogramGridBuilder::ResolveClueChanges() {
    const auto columns = std::exchange(columnClueChanges_, {});
    const auto rows = std::exchange(rowClueChanges_, {});
    // With no holders made yet the taken lines are dropped; Init colours every clue itself after
    // the build.
    if (!built_ && clues_.ColumnHolders.empty()) return;
    for (int x : columns) clues_.UpdateColumnClueColor(x);
    for (int y : rows) clues_.UpdateRowClueColor(y);
}

// Shows the whole board anew without animation. Changes still queued are resolved first, so the
// board's current state, pushed after them, is what remains.
void NonogramGridBuilder::ForceVisualUpdate() {
    if (!board_) return;
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y) PushChange(x, y, board_->Cell(x, y).State());
    ResolveCellChanges(true);
    ResolveClueChanges();
}

// Touches the cell alone, with no sound or mini map update; Init relies on this when it shows a
// loaded board.
void NonogramGridBuilder::UpdateCellColor(int x, int y, NonogramCellState state, bool skipAnimation) {
    if (auto* cell = Cell(x, y)) cell->SetVisualState(state, skipAnimation);
}

void NonogramGridBuilder::UpdateCluesColor(int x, int y) {
    clues_.UpdateColumnClueColor(x);
    clues_.UpdateRowClueColor(y);
}

// Cells come top to bottom for a column and left to right for a row. An index off the board yields
// only nulls, which are erased, so the result is empty.
std::vector<NonogramCellGraphics*> NonogramGridBuilder::GetAllCellsFrom(LineType lineType, int index) const {
    std::vector<NonogramCellGraphics*> line;
    if (lineType == LineType::Column)
        for (int y = 0; y < height_; ++y) line.push_back(Cell(index, y));
    else if (lineType == LineType::Row)
        for (int x = 0; x < width_; ++x) line.push_back(Cell(x, index));
    std::erase(line, nullptr);
    return line;
}

// Reaches only cells that exist at the time: those made afterwards start unlocked.
void NonogramGridBuilder::LockGrid() {
    for (auto* cell : cells_)
        if (cell) cell->LockedInput = true;
}

void NonogramGridBuilder::UnlockGrid() {
    for (auto* cell : cells_)
        if (cell) cell->LockedInput = false;
}

// Fades the grid's own group, which holds the cells and dividers; the clue strips, the corner and
// the card stay visible.
void NonogramGridBuilder::HideGrid() {
    if (gridGroup_) gridGroup_->alpha = 0.0f;
}

void NonogramGridBuilder::ShowGrid() {
    if (gridGroup_) gridGroup_->alpha = 1.0f;
}

// Coordinates off the board are ignored, as in the two highlight methods below.
void NonogramGridBuilder::BlockedByAssistAnimation(int x, int y) {
    if (auto* cell = Cell(x, y)) cell->BlockedByAssistAnimation();
}

void NonogramGridBuilder::HighlightCell(int x, int y, HighlightType type) {
    if (auto* cell = Cell(x, y)) cell->HighlightCell(type);
}

void NonogramGridBuilder::UnhighlightCell(int x, int y) {
    if (auto* cell = Cell(x, y)) cell->UnhighlightCell();
}

// Gives 0 until Init has found a board.
int NonogramGridBuilder::GetLineAmount(LineType lineType) const { return board_ ? board_->GetLineAmount(lineType) : 0; }

}  // namespace Quintara::Nonogram
