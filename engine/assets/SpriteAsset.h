#pragma once
#include <string>

#include "engine/assets/Asset.h"

namespace Engine {

// A PNG picture (".png" entry), kept as its encoded bytes; the renderer decodes it when drawn.
// The size comes from the PNG header, checked when the bundle is read.
class SpriteAsset : public Asset {
public:
    SpriteAsset(std::string path, std::string pngBytes, int width, int height)
        : Asset(AssetKind::Sprite, std::move(path)), bytes_(std::move(pngBytes)), width_(width), height_(height) {}

    const std::string& pngBytes() const { return bytes_; }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    void ReleasePayload() override {
        bytes_.clear();
        bytes_.shrink_to_fit();
    }

private:
    std::string bytes_;
    int width_;
    int height_;
};

}  // namespace Engine
