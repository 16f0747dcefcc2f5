/*
 * Loads a sprite bundle picked by screen height, then the scene bundle, then requests the demo
 * scene. Start launches Load as a routine, which waits for each bundle in turn and keeps it in a
 * member; a failed one is logged and left null.
 */
#include "framework/util/VariantLoader.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Screen.h"

namespace KVKit {

namespace {
constexpr std::string_view kFileScheme = "file://";
}

std::string VariantLoader::BasePath() {
    // With the error code, a failed lookup gives an empty folder instead of an exception.
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return std::string(kFileScheme) + folder + "/Assets/AllMyBundles/";
}

std::string VariantLoader::BundleFile(const std::string& base, const std::string& bundleName) {
    std::string_view folder = base;
    if (folder.starts_with(kFileScheme)) folder.remove_prefix(kFileScheme.size());
    return std::string(folder) + bundleName;
}

void VariantLoader::Start() { StartRoutine(Load()); }

Engine::Routine VariantLoader::Load() {
    const int height = Engine::Screen::height();
    const bool hd = height == 900 || height == 1080 || height == 1200;
    auto spriteLoad = Engine::AssetBundle::LoadFromFileAsync(BundleFile(basePath, hd ? "sprites.hd" : "sprites.sd"));
    co_await spriteLoad;
    sprites = spriteLoad->assetBundle();
    if (!sprites) Engine::Debug::Log(hd ? "load hd failed" : "load sd failed");

    auto sceneLoad = Engine::AssetBundle::LoadFromFileAsync(BundleFile(basePath, "scenes"));
    co_await sceneLoad;
    scenes = sceneLoad->assetBundle();
    if (!scenes) Engine::Debug::Log("load scene failed");

    // Means both loads were attempted, not that they succeeded or that the scene is ready.
    finished = true;
    Engine::SceneManager::LoadSceneAsync("scenes", "Demo");
}

}  // namespace KVKit
