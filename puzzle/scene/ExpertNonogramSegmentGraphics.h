#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "nonogram/clues/LineType.h"
#include "puzzle/scene/NonogramSegmentGraphics.h"

namespace Engine {
class Image;
}  // namespace Engine

namespace Quintara::Nonogram {

class ClassicNonogramSegmentGraphics;
class Segment;

// One number of a two-line clue: shown in the half of the line that holds its cells, or once
// across both halves (on a coloured background) when its cells lie in both lines. The half
// without the number keeps an empty place so that the numbers of both lines stay in step.
class ExpertNonogramSegmentGraphics : public Engine::Behaviour, public NonogramSegmentGraphics {
public:
    ExpertNonogramSegmentGraphics();

    // Builds the number views for `segment` (an expert segment; any other counts as lying in the
    // first line), the clue's number clueSegmentIndex. The halves run along `lineType`'s clue:
    // a row clue's first line is the upper half, a column clue's the left half.
    void Setup(const Segment& segment, int clueSegmentIndex, int fontSize, bool allCluesFulfilled, LineType lineType);

    void BackUpCurrentColor() override;
    void RestoreBackedUpColor() override;
    void ApplyInitialColor() override;
    void ApplyFulfilledColor() override;
    void ApplyHolderSolvedColor() override;
    void ApplyErrorColor() override;
    void ApplyNoErrorColor() override;

    // Line operations of the holder for the first or the second line; they change only a number
    // that lies in that line or spans both.
    void FullHighlightUp(bool isFirstSegment);
    void HighlightUp(bool isFirstSegment);
    void HighlightDown(bool isFirstSegment);
    void Unhighlight(bool isFirstSegment);
    void ApplyHighlightedColor(bool isFirstSegment);
    bool ChangesAffectSegment(bool isFirstSegment) const;

    // The last animation trigger fired; empty before any.
    const std::string& LastTrigger() const { return lastTrigger_; }
    Engine::Color BackgroundColor() const;

    // Background colours of a number spanning both lines.
    Engine::Color initialColor = Engine::Color(85 / 255.0f, 105 / 255.0f, 120 / 255.0f);
    Engine::Color fulfilledColor = Engine::Color(0.0f, 180 / 255.0f, 1.0f);
    Engine::Color holderSolvedColor = Engine::Color(24 / 255.0f, 189 / 255.0f, 1.0f);
    Engine::Color highlightedColor = Engine::Color(1.0f, 139 / 255.0f, 9 / 255.0f);
    Engine::Color errorColor = Engine::Color(206 / 255.0f, 43 / 255.0f, 43 / 255.0f);
    Engine::Color noErrorColor = Engine::Color(90 / 255.0f, 202 / 255.0f, 59 / 255.0f);

    Engine::Image* expertClueBackground = nullptr;
    // The first half's number (or the spanning one) and the second half's (none when spanning).
    ClassicNonogramSegmentGraphics* firstSegment = nullptr;
    ClassicNonogramSegmentGraphics* secondSegment = nullptr;
    bool isDualClue = false;
    bool hasOnlySecondSegment = false;

private:
    // expertClueIndex: 0 spanning both halves, 1 the first half, 2 the second.
    ClassicNonogramSegmentGraphics* AddClassicSegment(const Segment& segment, int expertClueIndex, int clueSegmentIndex,
                                                      int fontSize, bool allCluesFulfilled);
    ClassicNonogramSegmentGraphics* AddClassicSegmentPlaceholder(int expertClueIndex, int clueSegmentIndex);
    ClassicNonogramSegmentGraphics* MakeNumber(int expertClueIndex, const std::string& name, int fontSize);
    void SetBackground(Engine::Color color);
    template <class Op>
    void Both(Op op);

    LineType lineType_ = LineType::Row;
    int fontSize_ = 0;
    Engine::Color backedUpColor_;
    std::string lastTrigger_;
};

}  // namespace Quintara::Nonogram
