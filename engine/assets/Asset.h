#pragma once
#include <string>

namespace Engine {

enum class AssetKind { Text, Json, Sprite, AudioClip, Manifest };

// One named object read from an asset bundle. `name` is the entry's file name without its
// extension ("level_001"); `path` is the full entry path inside the bundle ("levels/level_001.json").
// Unloading the bundle together with its objects releases the payload and marks the asset
// unloaded, so a holder that outlives its bundle sees an empty, unloaded asset.
class Asset {
public:
    Asset(AssetKind kind, std::string path);
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    AssetKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool isUnloaded() const { return unloaded_; }

    // Releases the payload; called by AssetBundle::Unload(true).
    void Unload();

protected:
    virtual void ReleasePayload() = 0;

private:
    AssetKind kind_;
    std::string path_;
    std::string name_;
    bool unloaded_ = false;
};

}  // namespace Engine
