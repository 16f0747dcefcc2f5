/*
 * Makes level sprites either by decoding a PNG asset or by painting the solution grid into a new
 * texture. Finished() tries the PNG in the package's first dependent bundle and falls back to the
 * painted solution whenever a step yields nothing, so its caller need not handle a missing
 * picture.
 */
#include "screens/levelselect/LevelPictures.h"

#include "campaigns/PackageResourcesProvider.h"
#include "content/bundles/BundleResources.h"
#include "content/config/PackageConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::LevelSelect {

using Nonogram::BaseLevelConfig;

namespace {
std::shared_ptr<Engine::Sprite> Whole(std::shared_ptr<Engine::Texture> texture) {
    // The size is read before the texture is moved into the sprite, since the pointer is empty
    // afterwards.
    const Engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Engine::Sprite::Create(std::move(texture), whole);
}
}  // namespace

std::shared_ptr<Engine::Sprite> LevelPictures::FromAsset(const std::shared_ptr<Engine::SpriteAsset>& asset) {
    // A missing or empty asset is an ordinary case and stays silent; only bytes that fail to
    // decode are logged.
    if (!asset || asset->pngBytes().empty()) return nullptr;
    std::string error;
    auto texture = Engine::Texture::DecodePng(asset->pngBytes(), asset->path(), &error);
    if (!texture) {
        Engine::Debug::LogWarning("[LevelPictures] " + error);
        return nullptr;
    }
    return Whole(std::move(texture));
}

std::shared_ptr<Engine::Sprite> LevelPictures::Solution(const BaseLevelConfig& level, Engine::Color ink) {
    // An empty level still gets a 1 by 1 clear texture. The loops use the true size, so they paint
    // nothing then.
    const int width = std::max(1, level.Width()), height = std::max(1, level.Height());
    auto texture = std::make_shared<Engine::Texture>(width, height, Engine::Color::clear());
    texture->filterMode = Engine::FilterMode::Point;
    // Row 0 of the solution is the top; texture rows go up.
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x)
            if (level.Solution.Get(x, y)) texture->SetPixel(x, height - 1 - y, ink);
    // Applied once, after all pixels are set. In a level of five rows, solution row 0 has gone to
    // texture row 4.
    texture->Apply();
    return Whole(std::move(texture));
}

std::shared_ptr<Engine::Sprite> LevelPictures::Finished(const Campaign::PackageResourcesProvider* package,
                                                        const BaseLevelConfig& level, Engine::Color ink) {
    const auto& config = package ? package->PackageConfig() : nullptr;
    if (config && !config->DependentAssetBundles.empty()) {
        const std::string& bundle = config->DependentAssetBundles.front();
        // The package's levels hold the bundle already: this reference goes back at once.
        if (auto loaded = Content::BundleResources::LoadBundle(bundle)) {
            auto asset = loaded->LoadAsset<Engine::SpriteAsset>("pictures/" + level.Id + ".png");
            // The asset was fetched first and has its own pointer, so it can still be decoded
            // after the bundle reference is returned.
            Content::BundleResources::UnloadBundle(bundle);
            if (auto sprite = FromAsset(asset)) {
                sprite->GetTexture()->filterMode = Engine::FilterMode::Point;
                return sprite;
            }
        }
    }
    return Solution(level, ink);
}

}  // namespace Quintara::LevelSelect
