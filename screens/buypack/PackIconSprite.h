#pragma once
#include <memory>
#include <string>

#include "engine/assets/SpriteAsset.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace Quintara::BuyPack {

// The picture of a package's icon asset, or null (logged) when it cannot be decoded.
inline std::shared_ptr<Engine::Sprite> PackIconSprite(const std::shared_ptr<Engine::SpriteAsset>& asset) {
    if (!asset || asset->pngBytes().empty()) return nullptr;
    std::string error;
    auto texture = Engine::Texture::DecodePng(asset->pngBytes(), asset->path(), &error);
    if (!texture) {
        Engine::Debug::LogWarning("[UIBuyPackPopup] The package icon cannot be shown: " + error);
        return nullptr;
    }
    const Engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Engine::Sprite::Create(std::move(texture), whole);
}

}  // namespace Quintara::BuyPack
