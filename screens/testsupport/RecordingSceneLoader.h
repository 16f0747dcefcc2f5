/*
 * Turns scene loading into bookkeeping: both load calls append to one list in call order and load
 * nothing, and arguments go through a table of their own. Unload and dispose calls leave the list
 * and the table as they are.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "startup/scenes/ISceneLoader.h"

namespace ScreensTesting {

// Records the scenes asked for and hands back the arguments a test stores for a scene.
class RecordingLoader : public Quintara::SceneManagement::ISceneLoader {
public:
    using Args = std::shared_ptr<Quintara::SceneManagement::SceneArguments>;
    const std::string& CurrentSingleScene() const override { return none; }
    void SetArgumentsForScene(const std::string& bundle, const std::string& scene, Args args) override {
        // The key joins both names, as in "map-classic/MapClassic"; storing again under the same
        // pair replaces the earlier arguments.
        stored[bundle + "/" + scene] = std::move(args);
    }
    void LoadScene(const std::string&, const std::string& scene, Engine::LoadSceneMode, Args) override {
        // Arguments given here are dropped; GetSceneArguments finds just those set through
        // SetArgumentsForScene.
        scenes.push_back(scene);
    }
    KVKit::Task<void> LoadSceneWithLoading(const std::string&, const std::string& scene, Args) override {
        scenes.push_back(scene);
        // The task is already complete, so a caller that waits on it needs no frames to pass.
        return KVKit::Task<void>::FromResult();
    }
    void UnloadScene(const std::string&, const std::string&) override {}
    Args GetSceneArguments(const std::string& bundle, const std::string& scene) const override {
        const auto it = stored.find(bundle + "/" + scene);
        return it == stored.end() ? nullptr : it->second;
    }
    void UnloadSceneArguments(const std::string&, const std::string&) override {}
    bool IsSceneLoaded(const std::string&) const override { return false; }
    void Dispose() override {}

    std::string none;
    std::vector<std::string> scenes;
    std::map<std::string, Args> stored;
};

}  // namespace ScreensTesting
