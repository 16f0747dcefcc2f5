#pragma once

namespace Engine {
class Image;
}

namespace Quintara::CanvasUtility {

// Fits a picture into its parent's rectangle, keeping the texture's proportions.
class ImageScaler {
public:
    // With r = the texture's width / height and the parent's size (W, H): a wide picture (r > 1)
    // gets the size (W, W / r), any other (r * H, H), each rounded to the nearest whole unit
    // (halves to even). Set as the image's size delta. Nothing changes without a sprite, a
    // texture with an empty side, or a parent.
    static void ScaleAndFitImageToParent(Engine::Image& targetImage);
};

}  // namespace Quintara::CanvasUtility
