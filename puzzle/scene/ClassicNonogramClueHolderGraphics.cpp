/*
 * Builds a strip and its number texts once in Init, then only recolours, fades or shifts them.
 * Colouring has two layers: UpdateClueColor derives the lasting colours from the clue, while the
 * error, no-errors and highlighted colours paint over them until a backup is restored or the clue
 * is applied again. The raise methods move the whole holder relative to the position it had in
 * Init. Pointer events leave as clue-holder signals carrying LineInfo, so Init has to run before
 * the holder is pressed or raised.
 */
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "nonogram/clues/LineClue.h"
#include "nonogram/clues/Segment.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/scene/ClueHolderSignals.h"
#include "puzzle/scene/ClueNumberPlacement.h"

namespace Quintara::Nonogram {

using Art::UiStyle;

// Defaults from the shared style. Four of the number colours start out equal but are separate
// fields, so each can be changed alone.
ClassicNonogramClueHolderGraphics::ClassicNonogramClueHolderGraphics()
    : evenClueColor(UiStyle::ClueStripEven),
      oddClueColor(UiStyle::ClueStripOdd),
      holderSolvedColor(UiStyle::ClueStripSolved),
      holderErrorColor(UiStyle::ClueStripError),
      holderNoErrorsColor(UiStyle::ClueStripNoErrors),
      holderHighlightedColor(UiStyle::ClueStripHighlighted),
      initialColor(UiStyle::ClueText),
      fulfilledColor(UiStyle::ClueTextSatisfied),
      numberSolvedColor(UiStyle::ClueTextError),
      highlightedColor(UiStyle::ClueTextError),
      errorColor(UiStyle::ClueTextError),
      noErrorColor(UiStyle::ClueTextError) {}

void ClassicNonogramClueHolderGraphics::Init(int lineIndex, const LineClue& clue, float numberStep, int fontSize) {
    gameObject()->name = "RowClueHolder";
    strip_ = gameObject()->AddComponent<Engine::Image>();
    if ((strip_->sprite = Art::UiSprites::Get(Art::UiSpriteNames::ClueStrip)))
        strip_->type = Engine::Image::Type::Sliced;
    group_ = gameObject()->AddComponent<Engine::CanvasGroup>();
    // Raise measures from this position, so the caller must place the rectangle before Init; a
    // later move is undone by the next raise.
    restPosition_ = gameObject()->rectTransform.anchoredPosition;
    // Must come before UpdateClueColor below, which paints an unfulfilled line's strip with the
    // colour chosen here.
    SetInitialColor(lineIndex);
    LineInfo = {clue.Type, lineIndex};
    // A line with nothing to paint shows a single 0.
    const int count = std::max(1, static_cast<int>(clue.Segments.size()));
    segments_.clear();
    for (int i = 0; i < count; ++i) {
        auto* object = Engine::GameObject::Create("ClueSegment", gameObject());
        PlaceClueNumber(object->rectTransform, clue.Type, i, count, numberStep, numberStep * 0.1f);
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

void ClassicNonogramClueHolderGraphics::UpdateClueColor(const LineClue& clueState) {
    if (clueState.Fulfilled)
        ApplySolvedColor();
    else
        ApplyInitialStateColor();
    // The lone 0 has no segment behind it, so the loop below never reaches it and it takes its
    // colour from the line.
    if (clueState.Segments.empty() && !segments_.empty())
        segments_.front().text->color = clueState.Fulfilled ? numberSolvedColor : initialColor;
    for (std::size_t i = 0; i < segments_.size() && i < clueState.Segments.size(); ++i) {
        Engine::Text* text = segments_[i].text;
        // With segments 3 and 1 and only the 3 fulfilled, the 3 gets fulfilledColor and the 1
        // initialColor; once the line is fulfilled too, fulfilled numbers switch to
        // numberSolvedColor.
        if (clueState.Segments[i]->Fulfilled)
            text->color = clueState.Fulfilled ? numberSolvedColor : fulfilledColor;
        else
            text->color = initialColor;
    }
}

void ClassicNonogramClueHolderGraphics::SetInitialColor(int lineIndex) {
    initialStateColor_ = lineIndex % 2 == 0 ? evenClueColor : oddClueColor;
}

void ClassicNonogramClueHolderGraphics::SetStrip(Engine::Color color) {
    if (strip_) strip_->color = color;
}

Engine::Color ClassicNonogramClueHolderGraphics::StripColor() const {
    return strip_ ? strip_->color : Engine::Color::clear();
}

void ClassicNonogramClueHolderGraphics::ApplyInitialStateColor() { SetStrip(initialStateColor_); }
void ClassicNonogramClueHolderGraphics::ApplySolvedColor() { SetStrip(holderSolvedColor); }

// There is one slot, so a second backup before the restore replaces the first. Call it before a
// temporary colour is applied.
void ClassicNonogramClueHolderGraphics::BackUpCurrentColor() {
    backedUpColor_ = StripColor();
    for (Number& n : segments_) n.backedUpColor = n.text->color;
}

// Puts back the colours as they were at the backup, overwriting any UpdateClueColor made in
// between.
void ClassicNonogramClueHolderGraphics::RestoreBackedUpColor() {
    SetStrip(backedUpColor_);
    for (Number& n : segments_) n.text->color = n.backedUpColor;
}

void ClassicNonogramClueHolderGraphics::ApplyErrorColor() {
    SetStrip(holderErrorColor);
    for (Number& n : segments_) n.text->color = errorColor;
}

void ClassicNonogramClueHolderGraphics::ApplyNoErrorsColor() {
    SetStrip(holderNoErrorsColor);
    for (Number& n : segments_) n.text->color = noErrorColor;
}

void ClassicNonogramClueHolderGraphics::ApplyHighlightedColor(int /*lineIndex*/) {
    SetStrip(holderHighlightedColor);
    for (Number& n : segments_) n.text->color = highlightedColor;
}

void ClassicNonogramClueHolderGraphics::Show() {
    if (group_) group_->alpha = 1.0f;
}
void ClassicNonogramClueHolderGraphics::Hide() {
    if (group_) group_->alpha = 0.0f;
}

// The step is the strip's thickness across its line: a column 80 wide raised by 0.15 moves 12
// down, a row 80 high moves 12 right. Offsets start from the rest position and so never add up; 0
// returns the holder there.
void ClassicNonogramClueHolderGraphics::Raise(float amount) {
    auto& rt = gameObject()->rectTransform;
    const float step = LineInfo.Type == LineType::Column ? rt.sizeDelta.x : rt.sizeDelta.y;
    const Engine::Vector2 towardsGrid =
        LineInfo.Type == LineType::Column ? Engine::Vector2{0.0f, -1.0f} : Engine::Vector2{1.0f, 0.0f};
    rt.anchoredPosition = restPosition_ + towardsGrid * (amount * step);
}

void ClassicNonogramClueHolderGraphics::FullHighlightUp(int /*index*/) {
    lastTrigger_ = "HolderBump";
    Raise(0.15f);
}
void ClassicNonogramClueHolderGraphics::HighlightUp(int /*index*/) {
    lastTrigger_ = "HolderUp";
    Raise(0.1f);
}
// Ends at the same place as Unhighlight; only the recorded trigger differs.
void ClassicNonogramClueHolderGraphics::HighlightDown(int /*index*/) {
    lastTrigger_ = "HolderDown";
    Raise(0.0f);
}
void ClassicNonogramClueHolderGraphics::Unhighlight(int /*index*/) {
    lastTrigger_ = "HolderUnhighlight";
    Raise(0.0f);
}

void ClassicNonogramClueHolderGraphics::OnPointerDown(Engine::PointerEventData&) { SendClueHolderPressed(LineInfo); }

// The flag tells the receiver whether the release happened over this holder: pressing and sliding
// off before letting go sends false.
void ClassicNonogramClueHolderGraphics::OnPointerUp(Engine::PointerEventData&) {
    SendClueHolderReleased(LineInfo, isPointerIn_);
}

void ClassicNonogramClueHolderGraphics::OnPointerEnter(Engine::PointerEventData&) { isPointerIn_ = true; }
void ClassicNonogramClueHolderGraphics::OnPointerExit(Engine::PointerEventData&) { isPointerIn_ = false; }

}  // namespace Quintara::Nonogram
