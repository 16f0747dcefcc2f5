/*
 * Builds the sprite of a solved daily level. Finished tries the PNG named after the level's Id in
 * the first dependent bundle of the package; a missing package, config, bundle or asset, or a
 * failed decode, drops through to Solution, which paints the cells itself. Both paths end in
 * Whole, with point filtering set so that pixels keep hard edges when scaled.
 */
#include "screens/daily/DailyPictures.h"

#include <algorithm>
#include <string>

#include "campaigns/PackageResourcesProvider.h"
#include "content/bundles/BundleResources.h"
#include "content/config/PackageConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "puzzle/levels/BaseLevelConfig.h"

namespace Quintara::Daily {

namespace {

// The rectangle is computed in its own statement because the next one moves the texture pointer
// away, after which its size can no longer be read here.
std::shared_ptr<Engine::Sprite> Whole(std::shared_ptr<Engine::Texture> texture) {
    const Engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Engine::Sprite::Create(std::move(texture), whole);
}

// Null means "no usable picture" and sends Finished on to its fallback; only a decode failure is
// logged.
std::shared_ptr<Engine::Sprite> FromAsset(const std::shared_ptr<Engine::SpriteAsset>& asset) {
    if (!asset || asset->pngBytes().empty()) return nullptr;
    std::string error;
    auto texture = Engine::Texture::DecodePng(asset->pngBytes(), asset->path(), &error);
    if (!texture) {
        Engine::Debug::LogWarning("[DailyPictures] " + error);
        return nullptr;
    }
    texture->filterMode = Engine::FilterMode::Point;
    return Whole(std::move(texture));
}

}  // namespace

std::shared_ptr<Engine::Sprite> DailyPictures::Finished(const Campaign::PackageResourcesProvider* package,
                                                        const Nonogram::BaseLevelConfig& level, Engine::Color ink) {
    const auto& config = package ? package->PackageConfig() : nullptr;
    if (config && !config->DependentAssetBundles.empty()) {
        const std::string& bundle = config->DependentAssetBundles.front();
        // The month's levels hold the bundle already: this reference goes back at once.
        if (auto loaded = Content::BundleResources::LoadBundle(bundle)) {
            auto asset = loaded->LoadAsset<Engine::SpriteAsset>("pictures/" + level.Id + ".png");
            // Placed before the sprite check so that the early return cannot skip it: a successful
            // load is paired with one unload even when the picture is absent.
            Content::BundleResources::UnloadBundle(bundle);
            if (auto sprite = FromAsset(asset)) return sprite;
        }
    }
    return Solution(level, ink);
}

std::shared_ptr<Engine::Sprite> DailyPictures::Solution(const Nonogram::BaseLevelConfig& level, Engine::Color ink) {
    // An empty level still gets a texture of at least 1x1; the loops use the unclamped sizes, so
    // it stays clear. With a height of 10, solution row 0 lands in texture row 9.
    const int width = std::max(1, level.Width()), height = std::max(1, level.Height());
    auto texture = std::make_shared<Engine::Texture>(width, height, Engine::Color::clear());
    texture->filterMode = Engine::FilterMode::Point;
    // Row 0 of the solution is the top; texture rows go up.
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x)
            if (level.Solution.Get(x, y)) texture->SetPixel(x, height - 1 - y, ink);
    texture->Apply();
    return Whole(std::move(texture));
}

}  // namespace Quintara::Daily
