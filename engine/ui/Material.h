#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace Engine {

class Sprite;

// How an image turns its picture and colour into pixels. The default material (an image with
// none) draws them as they are; the grayscale one draws each pixel at its luminance, alpha kept,
// for the greyed look of something not yet open.
class Material {
public:
    bool grayscale = false;

    // The shared grayscale material.
    static std::shared_ptr<const Material> Grayscale();

    // The colour at its luminance (Rec. 601 weights), alpha kept.
    static Color ToGrayscale(Color color);
    // A sprite of the same size, borders and scale over a grey copy of the sprite's pixels.
    static std::shared_ptr<Sprite> GrayscaleCopy(const Sprite& sprite);
};

}  // namespace Engine
