/*
 * Routes clue display requests to the holder of the right column or row. The holder lists are
 * filled from outside and must run parallel to the clue lists given to Init, because one index is
 * used for both. Updates read the current clue state, while highlights and error marks only
 * repaint the holder.
 */
#include "puzzle/scene/CluesView.h"

#include <stdexcept>

#include "nonogram/clues/LineClue.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"

namespace Quintara::Nonogram {

// The vectors are copied but the clues stay shared, so later changes to a clue are seen by the
// next colour update.
void CluesView::Init(const std::vector<std::shared_ptr<LineClue>>& columnClues,
                     const std::vector<std::shared_ptr<LineClue>>& rowClues) {
    columnClues_ = columnClues;
    rowClues_ = rowClues;
}

void CluesView::CheckLineType(LineType lineType) {
    if (lineType != LineType::Column && lineType != LineType::Row)
        throw std::invalid_argument("The line type must be Column or Row");
}

ClassicNonogramClueHolderGraphics& CluesView::Holder(LineType lineType, int lineIndex) const {
    // Anything other than Column selects the rows, which is why several callers run CheckLineType
    // first.
    const auto& holders = lineType == LineType::Column ? ColumnHolders : RowHolders;
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value
    // and is caught the same way.
    return *holders.at(static_cast<std::size_t>(lineIndex));
}

NonogramClueHolderGraphics& CluesView::GetClueHolder(LineType lineType, int lineIndex) {
    return Holder(lineType, lineIndex);
}

void CluesView::UpdateColumnClueColor(int x) {
    Holder(LineType::Column, x).UpdateClueColor(*columnClues_.at(static_cast<std::size_t>(x)));
}

void CluesView::UpdateRowClueColor(int y) {
    Holder(LineType::Row, y).UpdateClueColor(*rowClues_.at(static_cast<std::size_t>(y)));
}

void CluesView::HighlightClue(LineType lineType, int index) {
    CheckLineType(lineType);
    Holder(lineType, index).ApplyHighlightedColor(index);
}

// Recomputes the colours from the clue instead of restoring a backup, so progress made during the
// highlight shows up.
void CluesView::UnhighlightClue(LineType lineType, int index) {
    CheckLineType(lineType);
    if (lineType == LineType::Row)
        UpdateRowClueColor(index);
    else
        UpdateColumnClueColor(index);
}

void CluesView::DisplayClueAsWrong(const ClueMarkedChange& markedClue) {
    CheckLineType(markedClue.LineType);
    Holder(markedClue.LineType, markedClue.Index).ApplyErrorColor();
}

void CluesView::DisplayClueAsNotWrong(LineType lineType, int index) {
    CheckLineType(lineType);
    Holder(lineType, index).ApplyNoErrorsColor();
}

void CluesView::DisplayAllCluesAsNotWrong() {
    for (std::size_t i = 0; i < ColumnHolders.size(); ++i) DisplayClueAsNotWrong(LineType::Column, static_cast<int>(i));
    for (std::size_t i = 0; i < RowHolders.size(); ++i) DisplayClueAsNotWrong(LineType::Row, static_cast<int>(i));
}

void CluesView::BackUpCurrentColors() {
    for (auto* h : ColumnHolders) h->BackUpCurrentColor();
    for (auto* h : RowHolders) h->BackUpCurrentColor();
}

void CluesView::RestoreBackedUpColors() {
    for (auto* h : ColumnHolders) h->RestoreBackedUpColor();
    for (auto* h : RowHolders) h->RestoreBackedUpColor();
}

void CluesView::ShowAllClues() {
    for (auto* h : ColumnHolders) h->Show();
    for (auto* h : RowHolders) h->Show();
}

void CluesView::HideAllClues() {
    for (auto* h : ColumnHolders) h->Hide();
    for (auto* h : RowHolders) h->Hide();
}

// Unlike the highlight and error methods, showing and hiding ignore other line types instead of
// throwing.
void CluesView::ShowClue(LineType lineType, int index) {
    if (lineType == LineType::Column || lineType == LineType::Row) Holder(lineType, index).Show();
}

void CluesView::HideClue(LineType lineType, int index) {
    if (lineType == LineType::Column || lineType == LineType::Row) Holder(lineType, index).Hide();
}

}  // namespace Quintara::Nonogram
