/*
 * Shows one clue number where its cells lie within a pair of lines. Setup chooses between a single
 * number across both halves over a visible background, and a number in one half with a hidden
 * placeholder in the other. Afterwards, general colour calls set the background and reach the
 * existing number views through Both, while the raise and sink calls first ask
 * ChangesAffectSegment whether their line matters. BackUpCurrentColor has to run before
 * HighlightDown, Unhighlight or RestoreBackedUpColor, which bring the saved colours back.
 */
#include "puzzle/scene/ExpertNonogramSegmentGraphics.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/TextFormat.h"
#include "nonogram/clues/ExpertSegment.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/scene/ClassicNonogramSegmentGraphics.h"

namespace Quintara::Nonogram {

namespace {

// Anchors are fractions of the parent, so with no extra size or offset the rectangle is exactly
// that part of it and follows when the parent is resized.
void Fill(Engine::RectTransform& rt, Engine::Vector2 min, Engine::Vector2 max) {
    rt.anchorMin = min;
    rt.anchorMax = max;
    rt.sizeDelta = {0.0f, 0.0f};
    rt.anchoredPosition = {0.0f, 0.0f};
}

}  // namespace

ExpertNonogramSegmentGraphics::ExpertNonogramSegmentGraphics() = default;

void ExpertNonogramSegmentGraphics::Setup(const Segment& segment, int clueSegmentIndex, int fontSize,
                                          bool allCluesFulfilled, LineType lineType) {
    // Stored before anything is built: MakeNumber reads the line type to choose the half, and the
    // placeholder takes its font size from the field.
    lineType_ = lineType;
    fontSize_ = fontSize;
    // Created once and before the numbers, so that they are drawn over it. It stays disabled
    // unless the number spans both lines.
    if (!expertClueBackground) {
        auto* background = Engine::GameObject::Create("ExpertClueBackground", gameObject());
        // Inset so that the halves' strips show around a spanning number.
        Fill(background->rectTransform, {0.08f, 0.08f}, {0.92f, 0.92f});
        expertClueBackground = background->AddComponent<Engine::Image>();
        if ((expertClueBackground->sprite = Art::UiSprites::Get(Art::UiSpriteNames::ClueStrip)))
            expertClueBackground->type = Engine::Image::Type::Sliced;
        // Lets the pointer through to the strip halves, which carry the event triggers.
        expertClueBackground->raycastTarget = false;
        expertClueBackground->SetEnabled(false);
    }
    // Another kind of segment gives a null pointer here, so both lines become 0 and the last
    // branch puts the number in the first half.
    const auto* expert = dynamic_cast<const ExpertSegment*>(&segment);
    const int beginLine = expert ? expert->BeginLine : 0;
    const int endLine = expert ? expert->EndLine : 0;
    // The lines count within the pair: 0 to 1 spans both, 1 to 1 lies in the second half, and 0 to
    // 0 lies in the first.
    if (beginLine < endLine) {
        // Spanning both lines.
        expertClueBackground->SetEnabled(true);
        isDualClue = true;
        // secondSegment stays null, which makes ApplyHighlightedColor use this view for either
        // line.
        firstSegment = AddClassicSegment(segment, 0, clueSegmentIndex, fontSize, allCluesFulfilled);
    } else if (beginLine != 0) {
        hasOnlySecondSegment = true;
        firstSegment = AddClassicSegmentPlaceholder(1, clueSegmentIndex);
        secondSegment = AddClassicSegment(segment, 2, clueSegmentIndex, fontSize, allCluesFulfilled);
    } else {
        firstSegment = AddClassicSegment(segment, 1, clueSegmentIndex, fontSize, allCluesFulfilled);
        secondSegment = AddClassicSegmentPlaceholder(2, clueSegmentIndex);
    }
    // Uses the same precedence as the numbers: a solved clue outranks a fulfilled segment. The
    // colour is set even while the background is disabled.
    SetBackground(allCluesFulfilled ? holderSolvedColor : segment.Fulfilled ? fulfilledColor : initialColor);
}

ClassicNonogramSegmentGraphics* ExpertNonogramSegmentGraphics::MakeNumber(int expertClueIndex, const std::string& name,
                                                                          int fontSize) {
    auto* view = ClassicNonogramSegmentGraphics::Create(gameObject(), name, fontSize);
    auto& rt = view->gameObject()->rectTransform;
    const bool row = lineType_ == LineType::Row;
    // Index 0 fills everything. In a row clue, index 1 takes 0.5 to 1 of the height and index 2
    // takes 0 to 0.5, because y grows upwards; in a column clue, index 1 takes 0 to 0.5 of the
    // width.
    if (expertClueIndex == 0)
        Fill(rt, {0.0f, 0.0f}, {1.0f, 1.0f});
    else if (row)
        Fill(rt, {0.0f, expertClueIndex == 1 ? 0.5f : 0.0f}, {1.0f, expertClueIndex == 1 ? 1.0f : 0.5f});
    else
        Fill(rt, {expertClueIndex == 1 ? 0.0f : 0.5f, 0.0f}, {expertClueIndex == 1 ? 0.5f : 1.0f, 1.0f});
    if (expertClueIndex == 0) {
        // On the coloured background every state reads in white.
        view->initialColor = view->fulfilledColor = Art::UiStyle::ClueTextError;
        // The view was created before its colours were replaced, so the new one is applied at
        // once.
        view->ApplyInitialColor();
    }
    return view;
}

ClassicNonogramSegmentGraphics* ExpertNonogramSegmentGraphics::AddClassicSegment(const Segment& segment,
                                                                                 int expertClueIndex,
                                                                                 int clueSegmentIndex, int fontSize,
                                                                                 bool allCluesFulfilled) {
    // The index within the clue is shown counting from one: half 2 and clueSegmentIndex 3 give
    // "ClueSegment_2_4".
    auto* view =
        MakeNumber(expertClueIndex,
                   KVKit::TextFormat::Format("ClueSegment_{0}_{1}", expertClueIndex, clueSegmentIndex + 1), fontSize);
    view->segmentText->text = std::to_string(segment.paintedCellCount);
    if (allCluesFulfilled)
        view->ApplyHolderSolvedColor();
    else if (segment.Fulfilled)
        view->ApplyFulfilledColor();
    else
        view->ApplyInitialColor();
    return view;
}

ClassicNonogramSegmentGraphics* ExpertNonogramSegmentGraphics::AddClassicSegmentPlaceholder(int expertClueIndex,
                                                                                            int clueSegmentIndex) {
    auto* view = MakeNumber(
        expertClueIndex, KVKit::TextFormat::Format("ClueSegment_{0}_{1}_Hidden", expertClueIndex, clueSegmentIndex + 1),
        fontSize_);
    // Only the text is switched off. The view remains and still receives colour calls, so both
    // halves can be handled alike.
    view->segmentText->SetEnabled(false);
    return view;
}

void ExpertNonogramSegmentGraphics::SetBackground(Engine::Color color) {
    if (expertClueBackground) expertClueBackground->color = color;
}

Engine::Color ExpertNonogramSegmentGraphics::BackgroundColor() const {
    return expertClueBackground ? expertClueBackground->color : Engine::Color::clear();
}

template <class Op>
void ExpertNonogramSegmentGraphics::Both(Op op) {
    // Both pointers are null before Setup, and the second remains null for a spanning number.
    if (firstSegment) op(*firstSegment);
    if (secondSegment) op(*secondSegment);
}

void ExpertNonogramSegmentGraphics::ApplyInitialColor() {
    SetBackground(initialColor);
    Both([](auto& s) { s.ApplyInitialColor(); });
}
void ExpertNonogramSegmentGraphics::ApplyFulfilledColor() {
    SetBackground(fulfilledColor);
    Both([](auto& s) { s.ApplyFulfilledColor(); });
}
void ExpertNonogramSegmentGraphics::ApplyHolderSolvedColor() {
    SetBackground(holderSolvedColor);
    Both([](auto& s) { s.ApplyHolderSolvedColor(); });
}
void ExpertNonogramSegmentGraphics::ApplyErrorColor() {
    SetBackground(errorColor);
    Both([](auto& s) { s.ApplyErrorColor(); });
}
void ExpertNonogramSegmentGraphics::ApplyNoErrorColor() {
    SetBackground(noErrorColor);
    Both([](auto& s) { s.ApplyNoErrorColor(); });
}
void ExpertNonogramSegmentGraphics::BackUpCurrentColor() {
    // Only the background is kept here; each number view saves its own colour.
    backedUpColor_ = BackgroundColor();
    Both([](auto& s) { s.BackUpCurrentColor(); });
}
void ExpertNonogramSegmentGraphics::RestoreBackedUpColor() {
    SetBackground(backedUpColor_);
    Both([](auto& s) { s.RestoreBackedUpColor(); });
}

bool ExpertNonogramSegmentGraphics::ChangesAffectSegment(bool isFirstSegment) const {
    // A spanning number answers to both lines, a number in the first half only to true, and one in
    // the second half only to false.
    return isDualClue || (isFirstSegment && !hasOnlySecondSegment) || (!isFirstSegment && hasOnlySecondSegment);
}

void ExpertNonogramSegmentGraphics::FullHighlightUp(bool isFirstSegment) {
    // Returning before the trigger is recorded leaves LastTrigger unchanged for a number the line
    // does not touch.
    if (!ChangesAffectSegment(isFirstSegment)) return;
    lastTrigger_ = "SegmentBump";
    ApplyHighlightedColor(isFirstSegment);
}
void ExpertNonogramSegmentGraphics::HighlightUp(bool isFirstSegment) {
    if (!ChangesAffectSegment(isFirstSegment)) return;
    lastTrigger_ = "SegmentUp";
    ApplyHighlightedColor(isFirstSegment);
}
void ExpertNonogramSegmentGraphics::HighlightDown(bool isFirstSegment) {
    if (!ChangesAffectSegment(isFirstSegment)) return;
    lastTrigger_ = "SegmentDown";
    // Restores both views, although at most one shows a number; the hidden one merely gets its
    // saved colour back.
    RestoreBackedUpColor();
}
void ExpertNonogramSegmentGraphics::Unhighlight(bool isFirstSegment) {
    if (!ChangesAffectSegment(isFirstSegment)) return;
    // Records the same trigger name as HighlightDown, although the holder uses separate names for
    // the two.
    lastTrigger_ = "SegmentDown";
    RestoreBackedUpColor();
}

// Makes no check of the line, and the holder also calls it directly. For a number in the other
// half, the highlight falls on the hidden placeholder and the disabled background, so nothing
// visible changes.
void ExpertNonogramSegmentGraphics::ApplyHighlightedColor(bool isFirstSegment) {
    SetBackground(highlightedColor);
    if (isFirstSegment || !secondSegment) {
        if (firstSegment) firstSegment->ApplyHighlightedColor();
    } else {
        secondSegment->ApplyHighlightedColor();
    }
}

}  // namespace Quintara::Nonogram
