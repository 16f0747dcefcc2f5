#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"
#include "nonogram/clues/Line.h"
#include "puzzle/screen/NonogramClueHolderGraphics.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
}  // namespace Engine

namespace Quintara::Nonogram {

class ExpertNonogramSegmentGraphics;
class LineClue;

// Routes the pointer events of one holder half to the actions added for them, in the order added.
class ClueHolderEventTrigger : public Engine::Behaviour,
                               public Engine::IPointerDownHandler,
                               public Engine::IPointerUpHandler,
                               public Engine::IPointerEnterHandler,
                               public Engine::IPointerExitHandler {
public:
    enum class EventType { PointerDown, PointerUp, PointerEnter, PointerExit };
    struct Entry {
        EventType eventID;
        std::function<void()> callback;
    };
    std::vector<Entry> triggers;

    void OnPointerDown(Engine::PointerEventData&) override { Fire(EventType::PointerDown); }
    void OnPointerUp(Engine::PointerEventData&) override { Fire(EventType::PointerUp); }
    void OnPointerEnter(Engine::PointerEventData&) override { Fire(EventType::PointerEnter); }
    void OnPointerExit(Engine::PointerEventData&) override { Fire(EventType::PointerExit); }

private:
    void Fire(EventType type);
};

// The clue of two adjacent lines of an expert level: two strips side by side, one per line, each
// coloured and pressed on its own, and one number view per segment of the clue, shown in the half
// of its line or once across both. Pressing a half sends the clue-holder signals with its line.
class ExpertNonogramClueHolderGraphics : public Engine::Behaviour, public NonogramClueHolderGraphics {
public:
    ExpertNonogramClueHolderGraphics();

    // lineIndex is the second line's; the first is the line before it. Builds the halves and the
    // numbers under this object, whose rectangle the caller has placed (across both lines):
    // numbers are `numberStep` apart along the clue, the last one beside the grid.
    void Init(int lineIndex, const LineClue& clue, float numberStep, int fontSize);
    // Once the layout has sized the holder: each half takes its line's half of it.
    void LateInit();
    // The line of the half of lineIndex.
    Line GetLineInfo(int lineIndex) const { return IsIndexFromFirstClue(lineIndex) ? firstLineInfo : secondLineInfo; }
    bool IsIndexFromFirstClue(int lineIndex) const { return lineIndex == firstLineInfo.Index; }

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

    // NonogramClueHolderGraphics: the raise and sink of one line of the two.
    void FullHighlightUp(int lineIndex) override;
    void HighlightUp(int lineIndex) override;
    void HighlightDown(int lineIndex) override;
    void Unhighlight(int lineIndex) override;

    void OnPointerDown(bool isFirstClue);
    void OnPointerUp(bool isFirstClue);
    void OnPointerEnter(bool isFirstClue);
    void OnPointerExit(bool isFirstClue);

    const std::vector<ExpertNonogramSegmentGraphics*>& Segments() const { return segments_; }
    Engine::Color StripColor(bool first) const;
    // The last animation trigger fired on a half; empty before any.
    const std::string& LastTrigger(bool first) const { return first ? firstTrigger_ : secondTrigger_; }

    // Colours, set by the scene.
    Engine::Color evenClueColor, oddClueColor, holderSolvedColor, holderErrorColor, holderNoErrorsColor,
        holderHighlightedColor;

    Engine::Image* firstClueHolderImage = nullptr;
    Engine::CanvasGroup* firstCanvasGroup = nullptr;
    ClueHolderEventTrigger* firstClueHolderEventTrigger = nullptr;
    Engine::Image* secondClueHolderImage = nullptr;
    Engine::CanvasGroup* secondCanvasGroup = nullptr;
    ClueHolderEventTrigger* secondClueHolderEventTrigger = nullptr;
    Engine::GameObject* segmentsHolder = nullptr;

    Engine::Color firstInitialStateColor, firstBackedUpColor;
    Line firstLineInfo;
    bool firstIsPointerIn = false;
    Engine::Color secondInitialStateColor, secondBackedUpColor;
    Line secondLineInfo;
    bool secondIsPointerIn = false;

private:
    void MakeHalves();
    void SetupButtons();
    void SetStrip(bool first, Engine::Color color);
    // The line operations: the half's trigger and strip, then every number for that line.
    template <class Op>
    void LineOperation(int lineIndex, const char* trigger, const Engine::Color* strip, Op op);

    std::vector<ExpertNonogramSegmentGraphics*> segments_;
    std::string firstTrigger_, secondTrigger_;
};

}  // namespace Quintara::Nonogram
