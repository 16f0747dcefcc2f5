// The template of the first level's tutorial: the guided parts, the pixel picture and the
// animation that presents the tool buttons.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "nonogram/board/NonogramBoard.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/hud/LevelHud.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/levelselect/LevelPictures.h"
#include "tutorial/TutorialTemplates.h"
#include "tutorial/first/FirstLevelTutorial.h"
#include "tutorial/visuals/PixelArtRenderer.h"
#include "tutorial/visuals/SpeechBubbleGraphics.h"

namespace Quintara::Tutorial {

namespace {

using namespace UI;
using Art::UiStyle;

// Has to outlast the later pulse, which ends at 1.6 + 0.8 = 2.4 seconds; the remaining 0.6 seconds
// show both tools at rest.
constexpr float kButtonsSeconds = 3.0f;

// One state that plays once: the two tools rise in over the tool bar, pulse and stay.
std::shared_ptr<const Engine::AnimatorController> ButtonsController() {
    // Built on the first call and shared afterwards. The clip can be shared because its sampler
    // captures nothing and works on the object passed to it.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        Engine::AnimationClip clip;
        clip.name = "PresentTools";
        clip.length = kButtonsSeconds;
        // The pose depends on t alone, so restarting the clip from 0 needs no reset of alpha or
        // scale.
        clip.sample = [](Engine::GameObject& object, float t) {
            // Fades in over the first 0.4 seconds and then holds: t = 0.2 gives 0.5, and t = 1 is
            // capped at 1.
            const float in = std::min(1.0f, t / 0.4f);
            if (auto* group = object.GetComponent<Engine::CanvasGroup>()) group->alpha = in;
            for (const char* name : {"Pencil", "Cross"}) {
                // The names must match those given in BuildButtonsAnimation; a tool that is not
                // found is skipped and the other still animates.
                auto* tool = object.FindChild("Well") ? object.FindChild("Well")->FindChild(name) : nullptr;
                if (!tool) continue;
                // The pencil pulses from 0.6 to 1.4 and the cross from 1.6 to 2.4, so they never
                // swell at the same time.
                const float phase = std::string_view(name) == "Pencil" ? 0.6f : 1.6f;
                // Half a sine wave, zero at both ends of the window so that the size does not
                // jump. For the pencil at t = 1.0 the argument is half of pi, the pulse is 1 and
                // the scale peaks at 1.15.
                const float pulse = t > phase && t < phase + 0.8f ? std::sin((t - phase) / 0.8f * 3.14159f) : 0.0f;
                const float s = 1.0f + 0.15f * pulse;
                tool->rectTransform.localScale = {s, s};
            }
        };
        c->AddState(clip.name, clip);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

void BuildButtonsAnimation(Engine::GameObject& root, FirstLevelTutorial& tutorial) {
    // Over the tool bar, where the tools are.
    auto& layer = Element(root, "OnboardingButtons", {0, Nonogram::LevelHud::BottomBarHeight / 2},
                          {UiStyle::CanvasWidth, Nonogram::LevelHud::BottomBarHeight}, {0.5f, 0});
    // These anchors and the zero width delta replace the fixed canvas width given above, so the
    // layer follows its parent's width and keeps the bar's height.
    layer.rectTransform.anchorMin = {0, 0};
    layer.rectTransform.anchorMax = {1, 0};
    layer.rectTransform.sizeDelta = {0, Nonogram::LevelHud::BottomBarHeight};
    // The clip fades the whole layer through this group, so without it the tools would appear at
    // full strength.
    auto* group = layer.AddComponent<Engine::CanvasGroup>();
    // The layer covers the real tool bar but must not take the taps meant for what lies beneath
    // it.
    group->blocksRaycasts = false;
    auto& well = Element(layer, "Well", {0, 0}, {2 * UiStyle::ToolButtonWidth + 40, 200});
    SpriteImage(well, Art::UiSpriteNames::Chip, UiStyle::ToolWell);
    const Engine::Vector2 size{UiStyle::ToolButtonWidth, UiStyle::ToolButtonHeight};
    // The two tools sit at equal distances left and right of the well's centre, 208 units apart.
    auto& pencil = Element(well, "Pencil", {-104, 4}, size);
    SpriteImage(pencil, Art::UiSpriteNames::Chip, UiStyle::Accent);
    Glyph(pencil, "Glyph", Art::UiSpriteNames::IconPencil, "\u270E", {0, 0}, UiStyle::IconGlyphSize, UiStyle::OnColour);
    auto& cross = Element(well, "Cross", {104, 4}, size);
    SpriteImage(cross, Art::UiSpriteNames::Chip, UiStyle::Secondary);
    Glyph(cross, "Glyph", Art::UiSpriteNames::IconCross, "\u2715", {0, 0}, UiStyle::IconGlyphSize, UiStyle::Ink);
    auto* animator = layer.AddComponent<Engine::Animator>();
    animator->SetController(ButtonsController());
    tutorial.onboardingButtons = Engine::Ref<Engine::Animator>(animator);
    // DismissButtonsAnimation takes an active layer for a running presentation, so the layer has
    // to start inactive.
    layer.SetActive(false);
}

}  // namespace

void FirstLevelTutorial::BuildTemplate(Engine::GameObject& root) {
    auto* tutorial = root.AddComponent<FirstLevelTutorial>();
    // Creates the bubble before the picture and the buttons exist, which is why it has to be moved
    // to the end of the siblings below.
    TutorialTemplates::BuildGuidedParts(root, *tutorial);

    // The picture of the level the tutorial is made for: the screen has its board by now.
    std::shared_ptr<const Engine::Texture> picture;
    auto* screen = Engine::FindObjectOfType<Nonogram::NonogramGraphics>(true);
    // If the screen, its board or the level's configuration is absent, or no sprite is made, the
    // picture stays null and the renderer is created with that null.
    if (screen && screen->Board() && screen->Board()->LevelConfig())
        if (auto sprite = LevelSelect::LevelPictures::Finished(screen->Package().get(), *screen->Board()->LevelConfig(),
                                                               UiStyle::PaintedCell))
            picture = sprite->GetTexture();
    tutorial->pixelArtDrawer = Engine::Ref<PixelArtRenderer>(&PixelArtRenderer::Create(root, picture));

    BuildButtonsAnimation(root, *tutorial);
    // The bubble lies over everything else of the tutorial.
    if (tutorial->speechBubbleGraphics) tutorial->speechBubbleGraphics->gameObject()->SetAsLastSibling();
}

}  // namespace Quintara::Tutorial
