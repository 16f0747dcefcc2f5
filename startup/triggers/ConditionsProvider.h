#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "startup/triggers/IConditionsProvider.h"

namespace Engine {
class AssetBundle;
class JsonAsset;
}  // namespace Engine

namespace Quintara::GameTriggers {

// Reads condition records from a bundle file <folder>/<bundle name>; the records arrive in a
// later frame. Each JSON record names its
// class in "$type" ("TrackedCondition", "ClassicStarsCondition", "MadeIAPCondition") and carries
// the condition's fields by name; records of other types (triggers) are passed over.
class ConditionsProvider : public IConditionsProvider {
public:
    // Where the computed conditions read their progress; an empty source reads 0.
    struct Sources {
        std::function<int()> classicStars;
        std::function<int()> madeIAP;
    };

    // An empty folder: the packaged data's "bundles" folder.
    explicit ConditionsProvider(std::filesystem::path bundleFolder = {}, Sources sources = {});

    KVKit::Task<std::vector<std::shared_ptr<TriggerCondition>>> LoadConditionsFromBundle(
        const std::string& assetBundleName) override;
    void UnloadBundle(const std::string& assetBundleName) override;

    // Throws std::runtime_error naming the record when it is not a well-formed condition; null
    // for a record of another type.
    std::shared_ptr<TriggerCondition> ReadCondition(const Engine::JsonAsset& record) const;

private:
    std::filesystem::path bundleFolder_;
    Sources sources_;
    std::map<std::string, std::shared_ptr<Engine::AssetBundle>> bundles_;
};

}  // namespace Quintara::GameTriggers
