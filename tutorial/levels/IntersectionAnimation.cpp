/*
 * Shows on a column of cells why some are certain to be painted, by laying a block at both ends of
 * the line and painting the overlap. BuildTemplate creates the card, the cell images and a
 * timeline with one clip; while the director plays, the clip passes its time to ShowAt, which
 * colours the cells as LookAt decides. The pose depends on the time alone, so no state is carried
 * from frame to frame.
 */
#include "tutorial/levels/IntersectionAnimation.h"

#include <memory>
#include <string>

#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineClipBehaviour.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"

namespace Quintara::Tutorial {

namespace {

using Art::UiSpriteNames;
using Art::UiStyle;
using namespace UI;

constexpr float kCell = 120;
constexpr float kGap = 12;
// The two placements are drawn in the two colours of the look that are not the ink.
constexpr Engine::Color kFirst = Art::WithAlpha(UiStyle::Accent, 0.55f);
constexpr Engine::Color kSecond = Art::WithAlpha(UiStyle::Primary, 0.55f);

// The one clip of the timeline: poses the animation bound to its track at the clip's time.
class IntersectionClip : public Engine::TimelineClipAsset {
public:
    class Behaviour : public Engine::TimelineClipBehaviour {
    public:
        // The binding arrives as a plain Object, so the cast picks out the animation; a missing or
        // different binding leaves the frame without effect.
        void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override {
            if (auto* animation = dynamic_cast<IntersectionAnimation*>(binding)) animation->ShowAt(frame.time);
        }
    };
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector&) override {
        return std::make_unique<Behaviour>();
    }
};

class IntersectionTrack : public Engine::TimelineTrack {};

}  // namespace

// The latest phase is tested first, since a late time also passes the earlier thresholds. For 5
// cells and a block of 4, the first placement covers cells 0 to 3 and the second 1 to 4, so 1 to 3
// are the intersection; a block of 3 leaves only cell 2. A block of half the line or less has no
// intersection.
IntersectionAnimation::CellLook IntersectionAnimation::LookAt(int cell, double seconds) const {
    const bool inFirst = cell < blockLength;
    const bool inSecond = cell >= lineLength - blockLength;
    if (seconds >= IntersectionAt) {
        if (inFirst && inSecond) return CellLook::Intersection;
        return inFirst ? CellLook::FirstPlacement : inSecond ? CellLook::SecondPlacement : CellLook::Blank;
    }
    if (seconds >= SecondPlacementAt) return inSecond ? CellLook::SecondPlacement : CellLook::Blank;
    if (seconds >= FirstPlacementAt) return inFirst ? CellLook::FirstPlacement : CellLook::Blank;
    return CellLook::Blank;
}

// Sets a colour for every existing cell, whatever it showed before, so times may come in any order
// or be skipped.
void IntersectionAnimation::ShowAt(double seconds) {
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (!cells[i]) continue;
        switch (LookAt(i, seconds)) {
            case CellLook::Blank:
                cells[i]->color = UiStyle::Board;
                break;
            case CellLook::FirstPlacement:
                cells[i]->color = kFirst;
                break;
            case CellLook::SecondPlacement:
                cells[i]->color = kSecond;
                break;
            case CellLook::Intersection:
                cells[i]->color = UiStyle::PaintedCell;
                break;
        }
    }
}

void IntersectionAnimation::BuildTemplate(Engine::GameObject& root, int length, int block) {
    Stretch(root);
    // The dim over the level; it takes the tap that closes the animation.
    root.AddComponent<Engine::Image>()->color = UiStyle::Overlay;

    const float lineHeight = length * kCell + (length - 1) * kGap;
    const float clueHeight = kCell;
    // The three spaces lie above the clue, between clue and line, and below the line. Five cells
    // make a line of 5 * 120 + 4 * 12 = 648.
    const float cardHeight = clueHeight + lineHeight + 3 * UiStyle::Space5;
    auto& card = Element(root, "Card", {0, 0}, {kCell + 2 * UiStyle::Space6, cardHeight});
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board);

    // The clue over the line, as the board shows a column's clue.
    const float clueY = cardHeight / 2 - UiStyle::Space5 - clueHeight / 2;
    auto& clue = Element(card, "Clue", {0, clueY}, {kCell, clueHeight});
    SpriteImage(clue, UiSpriteNames::ClueStrip, UiStyle::ClueStripEven);
    Label(clue, "Number", {0, 0}, {kCell, clueHeight}, static_cast<int>(kCell * UiStyle::ClueSizePerCell),
          UiStyle::ClueText, Face::Bold)
        .text = std::to_string(block);

    auto* animation = root.AddComponent<IntersectionAnimation>();
    animation->lineLength = length;
    animation->blockLength = block;
    const float top = clueY - clueHeight / 2 - UiStyle::Space5;
    for (int i = 0; i < length; ++i) {
        // Positions count from the card's centre, so y falls by 132 from one cell to the next. The
        // frame is 8 larger than its face, which shows as a border of 4 on each side.
        auto& frame = Element(card, "Cell" + std::to_string(i), {0, top - kCell / 2 - i * (kCell + kGap)},
                              {kCell + 8, kCell + 8});
        frame.AddComponent<Engine::Image>()->color = UiStyle::GridDivider;
        auto& cell = Element(frame, "Face", {0, 0}, {kCell, kCell});
        auto* face = cell.AddComponent<Engine::Image>();
        face->raycastTarget = false;
        // The order of adding is the index LookAt works with, so the cells must go in from the top
        // down.
        animation->cells.emplace_back(face);
    }
    // Needs the cells to be filled already; time 0 lies before the first phase, so the line starts
    // blank.
    animation->ShowAt(0);

    auto timeline = std::make_shared<Engine::TimelineAsset>();
    timeline->name = std::string("Intersection") + std::to_string(block) + "Of" + std::to_string(length);
    auto& track = timeline->AddTrack<IntersectionTrack>("Intersection");
    // Starting the clip at 0 keeps its time equal to the timeline's, which the phase constants
    // rely on. The intersection then stays from 2.8 to 4.8, two seconds.
    track.AddClip(std::make_shared<IntersectionClip>(), 0.0, Duration);
    auto* director = root.AddComponent<Engine::TimelineDirector>();
    director->playableAsset = timeline;
    director->extrapolationMode = Engine::DirectorWrapMode::None;
    // Hands the animation to ProcessFrame as its binding; without it the clip would play and
    // colour nothing.
    director->SetGenericBinding(&track, animation);
}

void IntersectionAnimation::RegisterTemplates() {
    Engine::Prefabs::Register(Clue4TemplateName, [](Engine::GameObject& root) { BuildTemplate(root, 5, 4); });
    Engine::Prefabs::Register(Clue3TemplateName, [](Engine::GameObject& root) { BuildTemplate(root, 5, 3); });
}

}  // namespace Quintara::Tutorial
