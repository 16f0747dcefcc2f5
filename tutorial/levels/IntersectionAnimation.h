#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Engine {
class GameObject;
class TimelineDirector;
}  // namespace Engine

namespace Quintara::Tutorial {

// The short lesson the second level plays on a column: a block of blockLength cells laid once at
// the top and once at the bottom of a line of lineLength cells, then the cells both placements
// cover painted: the intersection. Played by a timeline director on the template's root, which
// stops by itself at the end; the dim behind the card takes the tap that closes it early.
class IntersectionAnimation : public Engine::Behaviour {
public:
    // The templates of the second level: a block of 4 and a block of 3 in a line of 5.
    static constexpr const char* Clue4TemplateName = "IntersectionAnimationClue4";
    static constexpr const char* Clue3TemplateName = "IntersectionAnimationClue3";

    // The phases on the timeline, in seconds.
    static constexpr double FirstPlacementAt = 0.4;
    static constexpr double SecondPlacementAt = 1.6;
    static constexpr double IntersectionAt = 2.8;
    static constexpr double Duration = 4.8;

    // Set by the template.
    int lineLength = 5;
    int blockLength = 4;
    std::vector<Engine::Ref<Engine::Image>> cells;  // top to bottom

    // What each cell shows at that time of the animation.
    enum class CellLook { Blank, FirstPlacement, SecondPlacement, Intersection };
    CellLook LookAt(int cell, double seconds) const;
    // Poses the cells for that time.
    void ShowAt(double seconds);

    // Builds a template under its root: the dim, the card with the clue number over the line, and
    // the director with its timeline, not yet playing.
    static void BuildTemplate(Engine::GameObject& root, int lineLength, int blockLength);
    // Registers the two templates of the second level.
    static void RegisterTemplates();
};

}  // namespace Quintara::Tutorial
