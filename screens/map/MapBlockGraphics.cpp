/*
 * Arranges the package buttons of one map block and paints its path images by completion. Awake
 * finds the images by name, AddPackages places the buttons and trims the path of a side block, and
 * SetPathCompletion then gives each image its look. ConvertToEndPath comes last, because it
 * replaces a look that SetPathCompletion has set.
 */
#include "screens/map/MapBlockGraphics.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "screens/map/PackageMapButtonGraphics.h"

namespace Quintara::Map {

namespace {
// Looks for group, then name, then name with a number from 1 to N: slot 0 of the left border is
// "LeftPath/LeftPathImage/LeftPathImage1". A missing object leaves an empty Ref, which the users
// of the arrays skip.
template <std::size_t N>
void Find(std::array<Engine::Ref<Engine::Image>, N>& images, Engine::GameObject& block, const char* group,
          const std::string& name) {
    auto* g = block.FindChild(group);
    auto* holder = g ? g->FindChild(name) : nullptr;
    for (std::size_t i = 0; i < N; ++i) {
        auto* child = holder ? holder->FindChild(name + std::to_string(i + 1)) : nullptr;
        images[i] = Engine::Ref<Engine::Image>(child ? child->GetComponent<Engine::Image>() : nullptr);
    }
}
}  // namespace

void MapBlockGraphics::Awake() {
    Find(leftPathImages, *gameObject(), "LeftPath", "LeftPathImage");
    Find(rightPathImages, *gameObject(), "RightPath", "RightPathImage");
    Find(middlePathImages, *gameObject(), "PackageHolder", "MiddlePathImage");
}

void MapBlockGraphics::AddPackages(const std::vector<PackageMapButtonGraphics*>& buttons) {
    auto* holder = gameObject()->FindChild("PackageHolder");
    if (!holder) holder = gameObject();
    // One package sits in the middle; two at a quarter and three quarters of the path.
    const float width = holder->rectTransform.sizeDelta.x;
    const int count = static_cast<int>(buttons.size());
    for (int i = 0; i < count; ++i) {
        auto* object = buttons[i] ? buttons[i]->gameObject() : nullptr;
        if (!object) continue;
        object->SetParent(holder);
        object->rectTransform.anchorMin = object->rectTransform.anchorMax = {0.5f, 0.5f};
        // With a width of 800 two buttons stand at -200 and 200, and a single one at 0. A null
        // entry still counts, so its neighbour keeps its own quarter.
        const float x = count == 1 ? 0.0f : (i == 0 ? -width / 4 : width / 4);
        object->rectTransform.anchoredPosition = {x, 0.0f};
    }
    // A side block's branch leaves its border and ends at the farthest package: the middle
    // stretches beyond it are not shown.
    auto has = [](const std::array<Engine::Ref<Engine::Image>, 3>& images) {
        for (const auto& image : images)
            if (image.Get()) return true;
        return false;
    };
    // A block with both borders carries the path from side to side and keeps all its middle
    // images; only a block with exactly one border is trimmed.
    const bool onLeft = has(leftPathImages), onRight = has(rightPathImages);
    if (onLeft == onRight || count == 0) return;
    // With a width of 800 and two packages the reach is 200: a branch from the left shows the
    // images centred below 200, one from the right those centred above -200. With one package the
    // branch ends at the middle.
    const float reach = count == 1 ? 0.0f : width / 4;
    for (auto& image : middlePathImages) {
        auto* object = image.Get() ? image->gameObject() : nullptr;
        if (!object) continue;
        const float centre = object->rectTransform.anchoredPosition.x;
        object->SetActive(onLeft ? centre < reach : centre > -reach);
    }
}

void MapBlockGraphics::Apply(Engine::Image& image, const PathLook& look) {
    image.sprite = look.sprite;
    image.color = look.color;
}

void MapBlockGraphics::SetBorder(std::array<Engine::Ref<Engine::Image>, 3>& images, bool completed) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto* image = images[i].Get();
        if (!image) continue;
        // Only the middle image of a curved border bends; the outer two stay vertical.
        if (i == 1 && isCurved)
            Apply(*image, completed ? curvedCompletedPath : curvedLockedPath);
        else
            Apply(*image, completed ? verticalCompletedPath : verticalLockedPath);
    }
}

// Zones run from left to right on screen. The four middle images take one zone each, so the first
// and last zones paint a border and also the middle image next to it. With {true, true, false,
// false} the left border and the left half are completed.
void MapBlockGraphics::SetPathCompletion(const std::array<bool, 4>& zones) {
    zones_ = zones;
    SetBorder(leftPathImages, zones[0]);
    SetBorder(rightPathImages, zones[3]);
    for (std::size_t i = 0; i < middlePathImages.size(); ++i)
        if (auto* image = middlePathImages[i].Get())
            Apply(*image, zones[i] ? horizontalCompletedPath : horizontalLockedPath);
}

// Only the first image of the chosen border becomes the path's end; the other two keep the look of
// their zone.
void MapBlockGraphics::ConvertToEndPath(bool pathEndedOnLeft, bool completed) {
    auto& images = pathEndedOnLeft ? leftPathImages : rightPathImages;
    if (auto* image = images[0].Get()) Apply(*image, completed ? endCompletedPath : endLockedPath);
}

}  // namespace Quintara::Map
