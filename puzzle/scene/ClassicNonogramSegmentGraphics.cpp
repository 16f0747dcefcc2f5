/*
 * Shows a single number as a text component and recolours it on request. Create wires the text
 * into the view, and the colour methods all pass through SetColor, which does nothing while no
 * text is attached.
 */
#include "puzzle/scene/ClassicNonogramSegmentGraphics.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiStyle.h"

namespace Quintara::Nonogram {

using Art::UiStyle;

// These defaults are copied into public fields and read at each apply, so changing a field affects
// the next call, not the text already painted.
ClassicNonogramSegmentGraphics::ClassicNonogramSegmentGraphics()
    : initialColor(UiStyle::ClueText),
      fulfilledColor(UiStyle::ClueTextSatisfied),
      holderSolvedColor(UiStyle::ClueTextError),
      highlightedColor(UiStyle::ClueTextError),
      errorColor(UiStyle::ClueTextError),
      noErrorColor(UiStyle::ClueTextError) {}

ClassicNonogramSegmentGraphics* ClassicNonogramSegmentGraphics::Create(Engine::GameObject* parent,
                                                                       const std::string& name, int fontSize) {
    // The text has to be stored in segmentText before SetColor runs, or the starting colour would
    // be skipped.
    auto* object = Engine::GameObject::Create(name, parent);
    auto* view = object->AddComponent<ClassicNonogramSegmentGraphics>();
    auto* text = object->AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->font = UiStyle::TitleFont();
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->raycastTarget = false;
    view->segmentText = text;
    view->SetColor(view->initialColor);
    return view;
}

void ClassicNonogramSegmentGraphics::SetColor(Engine::Color color) {
    if (segmentText) segmentText->color = color;
}

// Without a text the earlier backup is kept. Only one colour is remembered, so a second backup
// replaces the first.
void ClassicNonogramSegmentGraphics::BackUpCurrentColor() {
    if (segmentText) backedUpColor_ = segmentText->color;
}
void ClassicNonogramSegmentGraphics::RestoreBackedUpColor() { SetColor(backedUpColor_); }
void ClassicNonogramSegmentGraphics::ApplyInitialColor() { SetColor(initialColor); }
void ClassicNonogramSegmentGraphics::ApplyFulfilledColor() { SetColor(fulfilledColor); }
void ClassicNonogramSegmentGraphics::ApplyHolderSolvedColor() { SetColor(holderSolvedColor); }
void ClassicNonogramSegmentGraphics::ApplyErrorColor() { SetColor(errorColor); }
void ClassicNonogramSegmentGraphics::ApplyNoErrorColor() { SetColor(noErrorColor); }
void ClassicNonogramSegmentGraphics::ApplyHighlightedColor() { SetColor(highlightedColor); }

}  // namespace Quintara::Nonogram
