#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    // The common frame of a popup scene under `root`: a top canvas, canvas group and animator, a
    // dimmed backdrop and a centred panel, which it returns. Sets the popup's own names.
    static Engine::GameObject& BuildFrame(Engine::GameObject& root, PopupBaseGraphics& popup,
                                          const std::string& bundleName, const std::string& sceneName);
};

}  // namespace Quintara::Popups
