/*
 * Derives an asset's name from its entry path, and lets a subclass drop its payload once, however
 * often unloading is asked for.
 */
#include "engine/assets/Asset.h"

namespace Engine {

Asset::Asset(AssetKind kind, std::string path) : kind_(kind), path_(std::move(path)) {
    std::string file = path_.substr(path_.rfind('/') + 1);  // npos + 1 == 0
    std::size_t dot = file.rfind('.');
    name_ = (dot == std::string::npos || dot == 0) ? file : file.substr(0, dot);
}

void Asset::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    ReleasePayload();
}

}  // namespace Engine
