#pragma once

namespace Quintara::Nonogram {

// One number of a clue holder, as the holder colours it.
class NonogramSegmentGraphics {
public:
    virtual ~NonogramSegmentGraphics() = default;
    virtual void BackUpCurrentColor() = 0;
    virtual void RestoreBackedUpColor() = 0;
    virtual void ApplyInitialColor() = 0;
    virtual void ApplyFulfilledColor() = 0;
    virtual void ApplyHolderSolvedColor() = 0;
    virtual void ApplyErrorColor() = 0;
    virtual void ApplyNoErrorColor() = 0;
};

}  // namespace Quintara::Nonogram
