#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/art/UiStyle.h"

namespace Engine {
class AnimatorController;
class GameObject;
}  // namespace Engine

namespace Quintara::Popups {

class PopupBaseGraphics;

// The popup scenes of the menus, tutorials and side screens: every one is loaded additively from
// its own bundle. The scenes of the generic popups (failure notice, skip-tutorial confirmation,
// quit confirmation) are built here; the others are registered by their own screens.
class PopupScenes {
public:
    struct Entry {
        std::string bundleName;
        std::string sceneName;
        std::string behaviour;  // the popup behaviour at its root; empty when it has none of its own
    };

    static const std::vector<Entry>& Table();
    static const Entry* Find(std::string_view bundleName, std::string_view sceneName);

    // Registers the scenes of the generic popups with the engine's scene registry.
    static void RegisterScenes();

    // The animator contract every popup scene provides: "PopupStart" leads through "Opening" to
    // "Open", "PopupStop" through "Closing" to "Closed", fading the root's canvas group.
    static std::shared_ptr<const Engine::AnimatorController> PopupAnimator();
    static constexpr float OPEN_SECONDS = 0.25f;
    static constexpr float CLOSE_SECONDS = 0.2f;

    // The type of the popups that ask a question (the confirmations, the rating), a step off the
    // scale: the question, its explanation and the answers.
    static constexpr int QuestionSize = 60, ExplanationSize = 42, AnswerSize = 44;

    // The common frame of a popup scene under `root`: a top canvas, canvas group and animator, a
    // dimmed backdrop and a centred panel, which it returns. Sets the popup's own names.
    static Engine::GameObject& BuildFrame(Engine::GameObject& root, PopupBaseGraphics& popup,
                                          const std::string& bundleName, const std::string& sceneName);
    // The frame in the game's look: the dim and a card on the panel sprite, tinted `face`. With a
    // height the card is the popup width wide and that high; without, its builder sizes it.
    static Engine::GameObject& BuildCard(Engine::GameObject& root, PopupBaseGraphics& popup,
                                         const std::string& bundleName, const std::string& sceneName);
    static Engine::GameObject& BuildCard(Engine::GameObject& root, PopupBaseGraphics& popup,
                                         const std::string& bundleName, const std::string& sceneName, float height,
                                         Engine::Color face = Art::UiStyle::Board);
};

}  // namespace Quintara::Popups
