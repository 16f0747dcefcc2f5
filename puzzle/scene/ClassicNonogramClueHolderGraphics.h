#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"
#include "nonogram/clues/Line.h"
#include "puzzle/screen/NonogramClueHolderGraphics.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Quintara::Nonogram {

class LineClue;

// One line's clue: a strip whose colour shows the clue's state, with one number per segment,
// the last number beside the grid (column numbers stacked upwards from the grid, row numbers
// leftwards). Pressing it sends the clue-holder signals with its line.
class ClassicNonogramClueHolderGraphics : public Engine::Behaviour,
                                          public NonogramClueHolderGraphics,
                                          public Engine::IPointerDownHandler,
                                          public Engine::IPointerUpHandler,
                                          public Engine::IPointerEnterHandler,
                                          public Engine::IPointerExitHandler {
public:
    // A number view and its colours.
    struct Number {
        Engine::Text* text = nullptr;
        Engine::Color backedUpColor;
    };

    // Builds the strip and the numbers under this object, whose rectangle the caller has placed:
    // numbers are `numberStep` apart along the clue, each `fontSize` high.
    void Init(int lineIndex, const LineClue& clue, float numberStep, int fontSize);
    void LateInit() {}
    Line GetLineInfo(int /*lineIndex*/) const { return LineInfo; }

    // The state colouring: strip and numbers by the clue and its segments.
    void UpdateClueColor(const LineClue& clueState);
    void SetInitialColor(int lineIndex);
    void ApplyInitialStateColor();
    void ApplySolvedColor();
    void BackUpCurrentColor();
    void RestoreBackedUpColor();
    void ApplyErrorColor();
    void ApplyNoErrorsColor();
    void ApplyHighlightedColor(int lineIndex);
    void Show();
    void Hide();

    // NonogramClueHolderGraphics: the raise and sink of the choose-a-line powerup.
    void FullHighlightUp(int index) override;
    void HighlightUp(int index) override;
    void HighlightDown(int index) override;
    void Unhighlight(int index) override;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

    Line LineInfo;
    const std::vector<Number>& Segments() const { return segments_; }
    Engine::Color StripColor() const;
    // The last animation trigger fired ("HolderBump", "HolderUp", "HolderDown", "HolderUnhighlight").
    const std::string& LastTrigger() const { return lastTrigger_; }

    // Colours, set by the scene.
    Engine::Color evenClueColor, oddClueColor, holderSolvedColor, holderErrorColor, holderNoErrorsColor,
        holderHighlightedColor;
    Engine::Color initialColor, fulfilledColor, numberSolvedColor, highlightedColor, errorColor, noErrorColor;

    ClassicNonogramClueHolderGraphics();

private:
    void SetStrip(Engine::Color color);
    // Raised holders stand a little out of their strip towards the grid.
    void Raise(float amount);

    Engine::Image* strip_ = nullptr;
    Engine::CanvasGroup* group_ = nullptr;
    std::vector<Number> segments_;
    Engine::Color initialStateColor_;
    Engine::Color backedUpColor_;
    bool isPointerIn_ = false;
    std::string lastTrigger_;
    Engine::Vector2 restPosition_;
};

}  // namespace Quintara::Nonogram
