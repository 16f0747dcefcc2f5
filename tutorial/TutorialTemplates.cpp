/*
 * Hands the engine's prefab registry one builder function per tutorial under that tutorial's
 * template name, and assembles the parts that guided tutorials share. Each guided template's own
 * builder calls BuildGuidedParts with its root and component, which leaves the component holding
 * references to the parts. The arrow goes by name instead, because a tutorial makes a fresh copy
 * for each arrow it shows.
 */
#include "tutorial/TutorialTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "presentation/views/ScreenKit.h"
#include "tutorial/first/FirstLevelTutorial.h"
#include "tutorial/guided/GuidedTutorialGraphics.h"
#include "tutorial/levels/FifthLevelTutorial.h"
#include "tutorial/levels/FourthLevelTutorial.h"
#include "tutorial/levels/IntersectionAnimation.h"
#include "tutorial/levels/IntersectionsTutorial.h"
#include "tutorial/levels/SecondLevelTutorial.h"
#include "tutorial/levels/ThirdLevelTutorial.h"
#include "tutorial/visuals/FocusArrow.h"
#include "tutorial/visuals/FocusSpotlight.h"
#include "tutorial/visuals/PaintingHand.h"
#include "tutorial/visuals/SpeechBubbleGraphics.h"

namespace Quintara::Tutorial {

namespace {

// The arrow's copy: a container stretched over the tutorial with the arrow in it.
void BuildArrow(Engine::GameObject& root) {
    UI::Stretch(root);
    // The created arrow is not kept here: NewArrow searches each copy's children for it.
    FocusArrow::Create(root);
}

}  // namespace

void TutorialTemplates::BuildGuidedParts(Engine::GameObject& root, GuidedTutorialGraphics& tutorial) {
    UI::Stretch(root);
    root.AddComponent<Engine::Canvas>()->sortingOrder = CanvasSortingOrder;

    auto& blocker = UI::Stretched(root, "InputBlocker");
    blocker.AddComponent<Engine::Image>()->color = Engine::Color::clear();
    // Starts inactive so the level takes input until EnforceInputBlockerOnBoard switches it on.
    blocker.SetActive(false);
    tutorial.inputBlockerObject = Engine::Ref<Engine::GameObject>(&blocker);

    tutorial.spotlight = Engine::Ref<FocusSpotlight>(&FocusSpotlight::Create(root));
    tutorial.paintingHand = Engine::Ref<PaintingHand>(&PaintingHand::Create(root));
    tutorial.speechBubbleGraphics = Engine::Ref<SpeechBubbleGraphics>(&SpeechBubbleGraphics::Create(root));

    // Only the name is stored, so RegisterTemplates must have registered BuildArrow under it
    // before the first arrow is asked for.
    tutorial.focusArrowTemplate = FocusArrowTemplateName;
}

// Passes builder functions, not finished objects. FirstLevelTutorial::BuildTemplate reads its
// picture from the puzzle screen's board, so it can find one only when it runs while that screen
// exists.
void TutorialTemplates::RegisterTemplates() {
    Engine::Prefabs::Register(FocusArrowTemplateName, &BuildArrow);
    Engine::Prefabs::Register(FirstLevelTutorial::TemplateName, &FirstLevelTutorial::BuildTemplate);
    Engine::Prefabs::Register(SecondLevelTutorial::TemplateName, &SecondLevelTutorial::BuildTemplate);
    Engine::Prefabs::Register(ThirdLevelTutorial::TemplateName, &ThirdLevelTutorial::BuildTemplate);
    Engine::Prefabs::Register(FourthLevelTutorial::TemplateName, &FourthLevelTutorial::BuildTemplate);
    Engine::Prefabs::Register(FifthLevelTutorial::TemplateName, &FifthLevelTutorial::BuildTemplate);
    Engine::Prefabs::Register(IntersectionsTutorial::TemplateName, &IntersectionsTutorial::BuildTemplate);
    IntersectionAnimation::RegisterTemplates();
}

}  // namespace Quintara::Tutorial
