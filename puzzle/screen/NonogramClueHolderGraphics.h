#pragma once

namespace Quintara::Nonogram {

// View port: the scene implements it.
// The view of one line's clue; the choose-line powerup raises and sinks it.
class NonogramClueHolderGraphics {
public:
    virtual ~NonogramClueHolderGraphics() = default;
    virtual void HighlightDown(int index) = 0;
    virtual void HighlightUp(int index) = 0;
    virtual void FullHighlightUp(int index) = 0;
    virtual void Unhighlight(int index) = 0;
};

}  // namespace Quintara::Nonogram
