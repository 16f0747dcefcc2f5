#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
}  // namespace Engine

namespace Quintara::Map {

class PackageMapButtonGraphics;

// One block of a campaign map: up to two package buttons on a stretch of path, whose images are
// drawn completed or locked by four zones (left border, two middle stretches, right border).
class MapBlockGraphics : public Engine::Behaviour {
public:
    // A path image's sprite with its tint.
    struct PathLook {
        std::shared_ptr<Engine::Sprite> sprite;
        Engine::Color color = Engine::Color::white();
    };
    PathLook horizontalLockedPath, horizontalCompletedPath, verticalLockedPath, verticalCompletedPath;
    bool isCurved = false;
    PathLook curvedLockedPath, curvedCompletedPath, endLockedPath, endCompletedPath;
    std::array<Engine::Ref<Engine::Image>, 3> leftPathImages;
    std::array<Engine::Ref<Engine::Image>, 4> middlePathImages;
    std::array<Engine::Ref<Engine::Image>, 3> rightPathImages;

    // Places the buttons under "PackageHolder", spread along the path.
    void AddPackages(const std::vector<PackageMapButtonGraphics*>& buttons);
    void SetPathCompletion(const std::array<bool, 4>& zones);
    void ConvertToEndPath(bool pathEndedOnLeft, bool completed);

    // The zones as last set; for tests and screenshots.
    const std::array<bool, 4>& Zones() const { return zones_; }

protected:
    void Awake() override;

private:
    static void Apply(Engine::Image& image, const PathLook& look);
    void SetBorder(std::array<Engine::Ref<Engine::Image>, 3>& images, bool completed);
    std::array<bool, 4> zones_{};
};

}  // namespace Quintara::Map
