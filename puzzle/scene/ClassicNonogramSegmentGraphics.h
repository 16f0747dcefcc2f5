#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "puzzle/scene/NonogramSegmentGraphics.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Quintara::Nonogram {

// One number shown as text: each colour operation sets the text to its colour.
class ClassicNonogramSegmentGraphics : public Engine::Behaviour, public NonogramSegmentGraphics {
public:
    ClassicNonogramSegmentGraphics();

    // A number view under parent, its text `fontSize` high and centred in the object's rectangle.
    static ClassicNonogramSegmentGraphics* Create(Engine::GameObject* parent, const std::string& name, int fontSize);

    void BackUpCurrentColor() override;
    void RestoreBackedUpColor() override;
    void ApplyInitialColor() override;
    void ApplyFulfilledColor() override;
    void ApplyHolderSolvedColor() override;
    void ApplyErrorColor() override;
    void ApplyNoErrorColor() override;
    void ApplyHighlightedColor();

    void FullHighlightUp() { lastTrigger_ = "SegmentBump"; }
    void HighlightUp() { lastTrigger_ = "SegmentUp"; }
    void HighlightDown() { lastTrigger_ = "SegmentDown"; }
    void Unhighlight() { lastTrigger_ = "SegmentDown"; }
    // The last animation trigger fired; empty before any.
    const std::string& LastTrigger() const { return lastTrigger_; }

    Engine::Text* segmentText = nullptr;
    Engine::Color initialColor, fulfilledColor, holderSolvedColor, highlightedColor, errorColor, noErrorColor;

private:
    void SetColor(Engine::Color color);

    Engine::Color backedUpColor_;
    std::string lastTrigger_;
};

}  // namespace Quintara::Nonogram
