#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace Quintara::Art {

// The UI sprites of the bundle "ui-sprites" (icons and sliced backings rasterized from
// assets/ui at build time), by name (UiSpriteNames):
//     image.sprite = UiSprites::Get(UiSpriteNames::IconPause);
// The bundle is read from the packaged content's "bundles" folder on the first Get; each sprite
// is decoded once and shared, with its 9-slice borders from the bundle's manifest. A missing
// bundle or name is logged once and gives null (an Image without a sprite draws a plain
// rectangle). Main thread only.
class UiSprites {
public:
    UiSprites() = delete;

    static constexpr const char* kBundleName = "ui-sprites";
    static constexpr const char* kManifestEntry = "sprites.json";

    static std::shared_ptr<Engine::Sprite> Get(std::string_view name);

    // Starts reading the packaged bundle on a worker thread, so that the first Get finds it read
    // (or waits only for the rest of the read): the game asks for it before its first scene, whose
    // menu bar takes the first sprites. Nothing when the sprites are read or a read is under way.
    static void ReadAhead();

    // Reads this bundle file in place of the packaged one; false, with the reason, when the file
    // is not a readable bundle with a well-formed manifest (the sprites then stay unloaded).
    static bool LoadFrom(const std::filesystem::path& bundleFile, std::string* error = nullptr);
    // Forgets the loaded sprites; the next Get reads the bundle again.
    static void Reset();
};

}  // namespace Quintara::Art
