#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Engine {
class AssetBundle;
}

namespace KVKit {

// A demonstration of picture bundles chosen by screen size: when it starts it reads
// "sprites.hd" (screens 900, 1080 or 1200 pixels high) or "sprites.sd", then "scenes", from
// basePath, and loads the scene "Demo" of "scenes". A bundle that does not load is written to the
// console ("load hd failed", "load sd failed", "load scene failed") and the next step goes on.
class VariantLoader : public Engine::Behaviour {
public:
    // "file://" + the current folder (with "/" for "\") + "/Assets/AllMyBundles/".
    static std::string BasePath();
    // The bundle file named in a "file://" address's folder.
    static std::string BundleFile(const std::string& basePath, const std::string& bundleName);

    std::string basePath = BasePath();
    // The bundles it read (null when one did not load); they stay loaded with the loader.
    std::shared_ptr<Engine::AssetBundle> sprites;
    std::shared_ptr<Engine::AssetBundle> scenes;
    bool finished = false;

protected:
    void Start() override;

private:
    Engine::Routine Load();
};

}  // namespace KVKit
