#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Engine {
class Sprite;
}

namespace KVKit {

// The picture sizes made for screens of different heights; general until a sprite manager sets one.
enum class ApplicationResolution { hd = 0, sd = 1, ld = 2, general = 3 };

// A sprite resource's path, as a scene lists it.
struct SpriteManagerEntry {
    std::string filePath;
};

// Chooses the picture size for the screen (when it starts, and on SetResolutionVariant) and loads
// sprite resources from the folder of that size: a path "Icons/star" at sd is the resource
// "Icons/SD/star" (a ".png" under the resources folder).
class SpriteManager : public Engine::Behaviour {
public:
    static ApplicationResolution currentResolution;
    static float inverseScaleFactor;
    static float scaleFactor() { return scaleFactor_; }
    static void scaleFactor(float value) { scaleFactor_ = value; }

    // Above 1136 pixels of screen height hd (scale 1, inverse 0.25); above 568 sd (0.5, 0.5);
    // otherwise ld (0.25, 1).
    void SetResolutionVariant();

    // The sprite at `path` in the current size's folder (at general, `path` itself); with
    // dirtyPath the size folders already in `path` are dropped first. Null (logged) when the
    // picture is missing or cannot be read.
    static std::shared_ptr<Engine::Sprite> LoadSprite(std::string_view path, bool dirtyPath);
    // The variant's folder, upper-cased, before the last part: "a/b/c" at sd is "a/b/SD/c".
    static std::string GetLocation(std::string_view path, ApplicationResolution variant);
    // Whether a folder name is a size folder: "hd", "sd" or "ld" in any case.
    static bool IsVariantFolder(std::string_view folderName);
    // The path without its size folders: "Icons/HD/star" is "Icons/star".
    static std::string CleanPath(std::string_view path);

    // Puts the statics back to their first values (general, 1, 1).
    static void ResetForTesting();

protected:
    void Start() override { SetResolutionVariant(); }

private:
    static float scaleFactor_;
};

}  // namespace KVKit
