#pragma once
#include <memory>
#include <vector>

#include "puzzle/screen/CluesGraphics.h"

namespace Quintara::Nonogram {

class ClassicNonogramClueHolderGraphics;
class LineClue;

// The clue holders of every column and row, each list indexed by line, recoloured when the
// board view reports that their line changed. Owned by the board view.
class CluesView : public CluesGraphics {
public:
    void Init(const std::vector<std::shared_ptr<LineClue>>& columnClues,
              const std::vector<std::shared_ptr<LineClue>>& rowClues);

    std::vector<ClassicNonogramClueHolderGraphics*> ColumnHolders;
    std::vector<ClassicNonogramClueHolderGraphics*> RowHolders;

    ClassicNonogramClueHolderGraphics& Holder(LineType lineType, int lineIndex) const;
    NonogramClueHolderGraphics& GetClueHolder(LineType lineType, int lineIndex) override;
    void UpdateColumnClueColor(int x);
    void UpdateRowClueColor(int y);
    void HighlightClue(LineType lineType, int index) override;
    void UnhighlightClue(LineType lineType, int index) override;
    void DisplayClueAsWrong(const ClueMarkedChange& markedClue) override;
    void DisplayClueAsNotWrong(LineType lineType, int index);
    void DisplayAllCluesAsNotWrong() override;
    void BackUpCurrentColors() override;
    void RestoreBackedUpColors() override;
    void ShowAllClues();
    void HideAllClues();
    void ShowClue(LineType lineType, int index);
    void HideClue(LineType lineType, int index);

private:
    static void CheckLineType(LineType lineType);

    std::vector<std::shared_ptr<LineClue>> columnClues_;
    std::vector<std::shared_ptr<LineClue>> rowClues_;
};

}  // namespace Quintara::Nonogram
