/*
 * Builds a holder for two neighbouring lines and steers its strips and numbers. Init must come
 * first: it makes the halves, fills segments_ in the clue's order, hooks up the pointer actions
 * and picks the starting colours. Later calls either recolour both halves or pass through
 * LineOperation, which picks one half by line index and hands the numbers the same choice. The
 * backed-up colours link the two kinds of call, since lowering a line paints its strip with the
 * last backup. Pointer events travel from a half's trigger to the OnPointer methods and on to the
 * clue-holder signals.
 */
#include "puzzle/scene/ExpertNonogramClueHolderGraphics.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "nonogram/clues/LineClue.h"
#include "nonogram/clues/Segment.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/scene/ClueHolderSignals.h"
#include "puzzle/scene/ClueNumberPlacement.h"
#include "puzzle/scene/ExpertNonogramSegmentGraphics.h"

namespace Quintara::Nonogram {

using Art::UiStyle;

void ClueHolderEventTrigger::Fire(EventType type) {
    // A copy: an action may add entries.
    const auto entries = triggers;
    // Entries added during this pass wait for the next event, since the loop walks the copy; an
    // empty callback is skipped.
    for (const Entry& entry : entries)
        if (entry.eventID == type && entry.callback) entry.callback();
}

ExpertNonogramClueHolderGraphics::ExpertNonogramClueHolderGraphics()
    : evenClueColor(UiStyle::ClueStripEven),
      oddClueColor(UiStyle::ClueStripOdd),
      holderSolvedColor(UiStyle::ClueStripSolved),
      holderErrorColor(UiStyle::ClueStripError),
      holderNoErrorsColor(UiStyle::ClueStripNoErrors),
      holderHighlightedColor(UiStyle::ClueStripHighlighted) {}

void ExpertNonogramClueHolderGraphics::MakeHalves() {
    auto half = [&](const char* name, Engine::Image*& image, Engine::CanvasGroup*& group,
                    ClueHolderEventTrigger*& trigger) {
        auto* object = Engine::GameObject::Create(name, gameObject());
        image = object->AddComponent<Engine::Image>();
        if ((image->sprite = Art::UiSprites::Get(Art::UiSpriteNames::ClueStrip)))
            image->type = Engine::Image::Type::Sliced;
        group = object->AddComponent<Engine::CanvasGroup>();
        trigger = object->AddComponent<ClueHolderEventTrigger>();
    };
    half("FirstClueHolder", firstClueHolderImage, firstCanvasGroup, firstClueHolderEventTrigger);
    half("SecondClueHolder", secondClueHolderImage, secondCanvasGroup, secondClueHolderEventTrigger);
    // Drawn over the halves; its numbers let the pointer through to them.
    segmentsHolder = Engine::GameObject::Create("SegmentsHolder", gameObject());
    auto& rt = segmentsHolder->rectTransform;
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.sizeDelta = {0.0f, 0.0f};
}

void ExpertNonogramClueHolderGraphics::Init(int lineIndex, const LineClue& clue, float numberStep, int fontSize) {
    gameObject()->name = "RowClueHolder";
    SetInitialColor(lineIndex);
    firstLineInfo = {clue.Type, lineIndex - 1};
    secondLineInfo = {clue.Type, lineIndex};
    // The halves must exist before SetupButtons, which uses their triggers unchecked, and before
    // any colouring, which SetStrip skips for a missing image.
    MakeHalves();
    const int count = static_cast<int>(clue.Segments.size());
    segments_.clear();
    for (int i = 0; i < count; ++i) {
        auto* object = Engine::GameObject::Create("ExpertClueSegment", segmentsHolder);
        PlaceClueNumber(object->rectTransform, clue.Type, i, count, numberStep, 0.0f);
        auto* view = object->AddComponent<ExpertNonogramSegmentGraphics>();
        // The pointers in clue.Segments are dereferenced, so none may be null. The numbers learn
        // here whether the whole clue is fulfilled, since ApplySolvedColor below paints only the
        // strips.
        view->Setup(*clue.Segments[static_cast<std::size_t>(i)], i, fontSize, clue.Fulfilled, clue.Type);
        segments_.push_back(view);
    }
    SetupButtons();
    if (clue.Fulfilled)
        ApplySolvedColor();
    else
        ApplyInitialStateColor();
    LateInit();
}

// Each call appends four entries per half, so a second call on the same halves would send the
// signals twice. The actions keep a raw this, so the component must outlive the events on its
// halves.
void ExpertNonogramClueHolderGraphics::SetupButtons() {
    auto add = [&](ClueHolderEventTrigger* trigger, bool first) {
        using Type = ClueHolderEventTrigger::EventType;
        trigger->triggers.push_back({Type::PointerDown, [this, first] { OnPointerDown(first); }});
        trigger->triggers.push_back({Type::PointerUp, [this, first] { OnPointerUp(first); }});
        trigger->triggers.push_back({Type::PointerEnter, [this, first] { OnPointerEnter(first); }});
        trigger->triggers.push_back({Type::PointerExit, [this, first] { OnPointerExit(first); }});
    };
    add(firstClueHolderEventTrigger, true);
    add(secondClueHolderEventTrigger, false);
}

void ExpertNonogramClueHolderGraphics::LateInit() {
    if (!segmentsHolder) return;
    Engine::Vector2 size = gameObject()->rectTransform.sizeDelta;
    // The space the layout reports wins over sizeDelta, which under stretched anchors is a
    // difference from the parent's size and not a width and height.
    if (const auto space = Engine::RectLayout::SpaceOf(*segmentsHolder)) size = {space->rect.width, space->rect.height};
    const float w = size.x, h = size.y;
    const bool row = firstLineInfo.Type == LineType::Row;
    auto place = [](Engine::Image* image, Engine::Vector2 position, Engine::Vector2 halfSize) {
        if (!image) return;
        auto& rt = image->gameObject()->rectTransform;
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = position;
        rt.sizeDelta = halfSize;
    };
    // The first line above (rows) or on the left (columns).
    if (row) {
        // With w 200 and h 80 each half is 200 by 40, centred 20 above or 20 below the middle.
        place(firstClueHolderImage, {0.0f, h / 4}, {w, h / 2});
        place(secondClueHolderImage, {0.0f, -h / 4}, {w, h / 2});
    } else {
        place(firstClueHolderImage, {-w / 4, 0.0f}, {w / 2, h});
        place(secondClueHolderImage, {w / 4, 0.0f}, {w / 2, h});
    }
}

void ExpertNonogramClueHolderGraphics::UpdateClueColor(const LineClue& clueState) {
    if (clueState.Fulfilled)
        ApplySolvedColor();
    else
        ApplyInitialStateColor();
    // Numbers and segments are paired by position, and the loop stops at the shorter list. For a
    // fulfilled number in a fulfilled clue the holder-solved colour is applied second and so wins;
    // an unfulfilled number takes its initial colour whatever the strips show.
    for (std::size_t i = 0; i < segments_.size() && i < clueState.Segments.size(); ++i) {
        if (clueState.Segments[i]->Fulfilled) {
            segments_[i]->ApplyFulfilledColor();
            if (clueState.Fulfilled) segments_[i]->ApplyHolderSolvedColor();
        } else {
            segments_[i]->ApplyInitialColor();
        }
    }
}

// Only stores the pair of colours; ApplyInitialStateColor paints them. The parity is that of the
// second line: lineIndex 4 gives evenClueColor to the first half and oddClueColor to the second.
void ExpertNonogramClueHolderGraphics::SetInitialColor(int lineIndex) {
    const bool even = lineIndex % 2 == 0;
    firstInitialStateColor = even ? evenClueColor : oddClueColor;
    secondInitialStateColor = even ? oddClueColor : evenClueColor;
}

void ExpertNonogramClueHolderGraphics::SetStrip(bool first, Engine::Color color) {
    if (auto* image = first ? firstClueHolderImage : secondClueHolderImage) image->color = color;
}

Engine::Color ExpertNonogramClueHolderGraphics::StripColor(bool first) const {
    const auto* image = first ? firstClueHolderImage : secondClueHolderImage;
    return image ? image->color : Engine::Color::clear();
}

void ExpertNonogramClueHolderGraphics::ApplyInitialStateColor() {
    SetStrip(true, firstInitialStateColor);
    SetStrip(false, secondInitialStateColor);
}

void ExpertNonogramClueHolderGraphics::ApplySolvedColor() {
    SetStrip(true, holderSolvedColor);
    SetStrip(false, holderSolvedColor);
}

// There is one backup per half, overwritten by each call. Take it before a line is raised, or
// HighlightDown and Unhighlight will bring the highlighted colour back.
void ExpertNonogramClueHolderGraphics::BackUpCurrentColor() {
    firstBackedUpColor = StripColor(true);
    secondBackedUpColor = StripColor(false);
    for (auto* view : segments_) view->BackUpCurrentColor();
}

void ExpertNonogramClueHolderGraphics::RestoreBackedUpColor() {
    SetStrip(true, firstBackedUpColor);
    SetStrip(false, secondBackedUpColor);
    for (auto* view : segments_) view->RestoreBackedUpColor();
}

void ExpertNonogramClueHolderGraphics::ApplyErrorColor() {
    SetStrip(true, holderErrorColor);
    SetStrip(false, holderErrorColor);
    for (auto* view : segments_) view->ApplyErrorColor();
}

void ExpertNonogramClueHolderGraphics::ApplyNoErrorsColor() {
    SetStrip(true, holderNoErrorsColor);
    SetStrip(false, holderNoErrorsColor);
    for (auto* view : segments_) view->ApplyNoErrorColor();
}

// An index other than the first line's falls to the second half, with no check that it belongs to
// this holder. A null trigger or strip leaves that part as it is. The numbers all get the call,
// along with the flag that tells them which line is meant.
template <class Op>
void ExpertNonogramClueHolderGraphics::LineOperation(int lineIndex, const char* trigger, const Engine::Color* strip,
                                                     Op op) {
    const bool first = IsIndexFromFirstClue(lineIndex);
    if (trigger) (first ? firstTrigger_ : secondTrigger_) = trigger;
    if (strip) SetStrip(first, *strip);
    for (auto* view : segments_) op(*view, first);
}

void ExpertNonogramClueHolderGraphics::ApplyHighlightedColor(int lineIndex) {
    LineOperation(lineIndex, nullptr, &holderHighlightedColor,
                  [](ExpertNonogramSegmentGraphics& v, bool first) { v.ApplyHighlightedColor(first); });
}

void ExpertNonogramClueHolderGraphics::FullHighlightUp(int lineIndex) {
    LineOperation(lineIndex, "HolderBump", &holderHighlightedColor,
                  [](ExpertNonogramSegmentGraphics& v, bool first) { v.FullHighlightUp(first); });
}

void ExpertNonogramClueHolderGraphics::HighlightUp(int lineIndex) {
    LineOperation(lineIndex, "HolderUp", &holderHighlightedColor,
                  [](ExpertNonogramSegmentGraphics& v, bool first) { v.HighlightUp(first); });
}

void ExpertNonogramClueHolderGraphics::HighlightDown(int lineIndex) {
    // The strip returns to the last backup and not to a colour worked out from the clue, so a
    // strip colour applied since that backup is lost.
    const Engine::Color backedUp = IsIndexFromFirstClue(lineIndex) ? firstBackedUpColor : secondBackedUpColor;
    LineOperation(lineIndex, "HolderDown", &backedUp,
                  [](ExpertNonogramSegmentGraphics& v, bool first) { v.HighlightDown(first); });
}

void ExpertNonogramClueHolderGraphics::Unhighlight(int lineIndex) {
    const Engine::Color backedUp = IsIndexFromFirstClue(lineIndex) ? firstBackedUpColor : secondBackedUpColor;
    LineOperation(lineIndex, "HolderUnhighlight", &backedUp,
                  [](ExpertNonogramSegmentGraphics& v, bool first) { v.Unhighlight(first); });
}

void ExpertNonogramClueHolderGraphics::Show() {
    if (firstCanvasGroup) firstCanvasGroup->alpha = 1.0f;
    if (secondCanvasGroup) secondCanvasGroup->alpha = 1.0f;
}

void ExpertNonogramClueHolderGraphics::Hide() {
    if (firstCanvasGroup) firstCanvasGroup->alpha = 0.0f;
    if (secondCanvasGroup) secondCanvasGroup->alpha = 0.0f;
}

void ExpertNonogramClueHolderGraphics::OnPointerDown(bool isFirstClue) {
    SendClueHolderPressed(isFirstClue ? firstLineInfo : secondLineInfo);
}

// Inside or outside is judged for this half alone: its own flag, set on enter and cleared on exit,
// decides, so a pointer that has slid onto the other half counts as outside.
void ExpertNonogramClueHolderGraphics::OnPointerUp(bool isFirstClue) {
    SendClueHolderReleased(isFirstClue ? firstLineInfo : secondLineInfo,
                           isFirstClue ? firstIsPointerIn : secondIsPointerIn);
}

void ExpertNonogramClueHolderGraphics::OnPointerEnter(bool isFirstClue) {
    (isFirstClue ? firstIsPointerIn : secondIsPointerIn) = true;
}

void ExpertNonogramClueHolderGraphics::OnPointerExit(bool isFirstClue) {
    (isFirstClue ? firstIsPointerIn : secondIsPointerIn) = false;
}

}  // namespace Quintara::Nonogram
