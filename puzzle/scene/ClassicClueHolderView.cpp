/*
 * Builds the strip and numbers that show the clue of one puzzle line, recolours them as the clue
 * changes and reports presses on them. Init must come first, since it creates the image, canvas
 * group and texts that the colour, visibility and raise methods work on. Colour changes go through
 * one strip setter and a loop over the stored numbers, with a single backup slot so that a
 * temporary colouring can be undone. Pointer events become signals carrying the line type and
 * index, handed to a dispatcher looked up at the moment of sending.
 */
#include "puzzle/scene/ClassicClueHolderView.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/clues/LineClue.h"
#include "puzzle/clues/Segment.h"
#include "puzzle/scene/ScenePalette.h"
#include "puzzle/signals/ClueHolderPressedSignal.h"
#include "puzzle/signals/ClueHolderReleasedInSignal.h"
#include "puzzle/signals/ClueHolderReleasedOutSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

namespace P = ScenePalette;

// The palette gives starting values only. The even and odd strip colours are read when
// SetInitialColor runs and the others when a colour is applied, so a later change shows only after
// the matching method runs again.
ClassicClueHolderView::ClassicClueHolderView()
    : evenClueColor(P::EvenClue),
      oddClueColor(P::OddClue),
      holderSolvedColor(P::HolderSolved),
      holderErrorColor(P::HolderError),
      holderNoErrorsColor(P::HolderNoErrors),
      holderHighlightedColor(P::HolderHighlighted),
      initialColor(P::NumberInitial),
      fulfilledColor(P::NumberFulfilled),
      numberSolvedColor(P::NumberHolderSolved),
      highlightedColor(P::NumberHighlighted),
      errorColor(P::NumberError),
      noErrorColor(P::NumberNoError) {}

void ClassicClueHolderView::Init(int lineIndex, const LineClue& clue, float numberStep, int fontSize) {
    gameObject()->name = "RowClueHolder";
    strip_ = gameObject()->AddComponent<Engine::Image>();
    if ((strip_->sprite = Art::UiSprites::Get(Art::UiSpriteNames::ClueStrip)))
        strip_->type = Engine::Image::Type::Sliced;
    group_ = gameObject()->AddComponent<Engine::CanvasGroup>();
    // Raise measures from this position, so the holder has to be placed before Init; a move made
    // afterwards is lost at the next raise.
    restPosition_ = gameObject()->rectTransform.anchoredPosition;
    // Has to precede UpdateClueColor below, which paints an unfulfilled line's strip with the
    // colour chosen here.
    SetInitialColor(lineIndex);
    LineInfo = {clue.Type, lineIndex};
    const bool column = clue.Type == LineType::Column;
    // A line with nothing to paint shows a single 0.
    const int count = std::max(1, static_cast<int>(clue.Segments.size()));
    segments_.clear();
    for (int i = 0; i < count; ++i) {
        auto* object = Engine::GameObject::Create("ClueSegment", gameObject());
        auto& rt = object->rectTransform;
        // Counted from the grid side: the last segment sits next to the grid.
        const float fromGrid = numberStep * (static_cast<float>(count - 1 - i) + 0.5f);
        if (column) {
            rt.anchorMin = {0.0f, 0.0f};
            rt.anchorMax = {1.0f, 0.0f};
            rt.sizeDelta = {0.0f, numberStep};
            // With a numberStep of 20 and three segments, fromGrid runs 50, 30, 10, and the extra
            // tenth of a step makes the offsets 52, 32 and 12 up from the bottom edge.
            rt.anchoredPosition = {0.0f, fromGrid + numberStep * 0.1f};
        } else {
            rt.anchorMin = {1.0f, 0.0f};
            rt.anchorMax = {1.0f, 1.0f};
            rt.sizeDelta = {numberStep, 0.0f};
            rt.anchoredPosition = {-fromGrid - numberStep * 0.1f, 0.0f};
        }
        auto* text = object->AddComponent<Engine::Text>();
        text->text = clue.Segments.empty()
                         ? std::string("0")
                         : std::to_string(clue.Segments[static_cast<std::size_t>(i)]->paintedCellCount);
        text->fontSize = fontSize;
        text->font = Art::UiStyle::TitleFont();
        text->alignment = Engine::TextAnchor::MiddleCenter;
        text->wrap = false;
        text->raycastTarget = false;
        segments_.push_back({text, initialColor});
    }
    UpdateClueColor(clue);
}

void ClassicClueHolderView::UpdateClueColor(const LineClue& clueState) {
    if (clueState.Fulfilled)
        ApplySolvedColor();
    else
        ApplyInitialStateColor();
    // An empty clue gives the loop below nothing to visit, so its lone 0 is coloured from the
    // state of the whole line.
    if (clueState.Segments.empty() && !segments_.empty())
        segments_.front().text->color = clueState.Fulfilled ? numberSolvedColor : initialColor;
    for (std::size_t i = 0; i < segments_.size() && i < clueState.Segments.size(); ++i) {
        Engine::Text* text = segments_[i].text;
        if (clueState.Segments[i]->Fulfilled)
            text->color = clueState.Fulfilled ? numberSolvedColor : fulfilledColor;
        else
            text->color = initialColor;
    }
}

void ClassicClueHolderView::SetInitialColor(int lineIndex) {
    initialStateColor_ = lineIndex % 2 == 0 ? evenClueColor : oddClueColor;
}

void ClassicClueHolderView::SetStrip(Engine::Color color) {
    if (strip_) strip_->color = color;
}

Engine::Color ClassicClueHolderView::StripColor() const { return strip_ ? strip_->color : Engine::Color::clear(); }

void ClassicClueHolderView::ApplyInitialStateColor() { SetStrip(initialStateColor_); }
void ClassicClueHolderView::ApplySolvedColor() { SetStrip(holderSolvedColor); }

// There is one backup per holder, so a second call overwrites the first. Any recolouring done
// between backup and restore, including one by UpdateClueColor, is replaced on restore.
void ClassicClueHolderView::BackUpCurrentColor() {
    backedUpColor_ = StripColor();
    for (Number& n : segments_) n.backedUpColor = n.text->color;
}

void ClassicClueHolderView::RestoreBackedUpColor() {
    SetStrip(backedUpColor_);
    for (Number& n : segments_) n.text->color = n.backedUpColor;
}

void ClassicClueHolderView::ApplyErrorColor() {
    SetStrip(holderErrorColor);
    for (Number& n : segments_) n.text->color = errorColor;
}

void ClassicClueHolderView::ApplyNoErrorsColor() {
    SetStrip(holderNoErrorsColor);
    for (Number& n : segments_) n.text->color = noErrorColor;
}

void ClassicClueHolderView::ApplyHighlightedColor(int /*lineIndex*/) {
    SetStrip(holderHighlightedColor);
    for (Number& n : segments_) n.text->color = highlightedColor;
}

void ClassicClueHolderView::Show() {
    if (group_) group_->alpha = 1.0f;
}
void ClassicClueHolderView::Hide() {
    if (group_) group_->alpha = 0.0f;
}

// Offsets are taken from the rest position, not the current one, so repeated calls do not add up
// and an amount of 0 puts the holder back. A column strip 40 wide raised by 0.15 moves 6 units
// down; a row strip 40 high moves 6 units right.
void ClassicClueHolderView::Raise(float amount) {
    auto& rt = gameObject()->rectTransform;
    const float step = LineInfo.Type == LineType::Column ? rt.sizeDelta.x : rt.sizeDelta.y;
    const Engine::Vector2 towardsGrid =
        LineInfo.Type == LineType::Column ? Engine::Vector2{0.0f, -1.0f} : Engine::Vector2{1.0f, 0.0f};
    rt.anchoredPosition = restPosition_ + towardsGrid * (amount * step);
}

void ClassicClueHolderView::FullHighlightUp(int /*index*/) {
    lastTrigger_ = "HolderBump";
    Raise(0.15f);
}
void ClassicClueHolderView::HighlightUp(int /*index*/) {
    lastTrigger_ = "HolderUp";
    Raise(0.1f);
}
void ClassicClueHolderView::HighlightDown(int /*index*/) {
    lastTrigger_ = "HolderDown";
    Raise(0.0f);
}
void ClassicClueHolderView::Unhighlight(int /*index*/) {
    lastTrigger_ = "HolderUnhighlight";
    Raise(0.0f);
}

namespace {
// The signal type is the only thing that differs between pointer events, hence the template. With
// no dispatcher available the event is dropped silently.
template <class TSignal>
void Send(const Line& line) {
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(TSignal(line.Type, line.Index));
}
}  // namespace

void ClassicClueHolderView::OnPointerDown(Engine::PointerEventData&) { Send<ClueHolderPressedSignal>(LineInfo); }

// The release is classed by the flag that the enter and exit handlers keep, not by the position in
// the event data.
void ClassicClueHolderView::OnPointerUp(Engine::PointerEventData&) {
    if (isPointerIn_)
        Send<ClueHolderReleasedInSignal>(LineInfo);
    else
        Send<ClueHolderReleasedOutSignal>(LineInfo);
}

void ClassicClueHolderView::OnPointerEnter(Engine::PointerEventData&) { isPointerIn_ = true; }
void ClassicClueHolderView::OnPointerExit(Engine::PointerEventData&) { isPointerIn_ = false; }

}  // namespace Quintara::Nonogram
