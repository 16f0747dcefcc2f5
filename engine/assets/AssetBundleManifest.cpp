/*
 * Reads the bundle dependency manifest from JSON and answers queries on it. Parse works in two
 * passes: it first checks and stores each entry, then checks the dependency names against the
 * finished table. The first problem found ends it with a message and a null result, so a partly
 * filled manifest doesn't reach the caller. The queries read the same table, which unloading the
 * asset empties.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <nlohmann/json.hpp>

#include "engine/assets/BundleReader.h"
#include "engine/core/JsonDepth.h"

namespace Engine {

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string path, std::string_view json,
                                                                std::string& error) {
    // Runs on the raw text before the parser, so a document nested too deep is turned away without
    // building its tree.
    if (const auto tooDeep = RefusedJsonNesting(json)) {
        error = "the manifest is " + *tooDeep;
        return nullptr;
    }
    // Exceptions are switched off here; malformed text yields a discarded value, which the next
    // check catches.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the manifest is not a JSON object";
        return nullptr;
    }
    auto bundles = doc.find("bundles");
    if (bundles == doc.end() || !bundles->is_object()) {
        error = "the manifest has no \"bundles\" object";
        return nullptr;
    }
    auto manifest = std::make_shared<AssetBundleManifest>(std::move(path));
    for (auto it = bundles->begin(); it != bundles->end(); ++it) {
        const std::string& name = it.key();
        if (!BundleReader::IsValidBundleName(name)) {
            error = "the manifest lists an invalid bundle name '" + name + "'";
            return nullptr;
        }
        std::vector<std::string> deps;
        if (!it->is_object()) {
            error = "the manifest entry of '" + name + "' is not an object";
            return nullptr;
        }
        auto list = it->find("dependencies");
        // A bundle without a "dependencies" key is valid and is stored with an empty list.
        if (list != it->end()) {
            if (!list->is_array()) {
                error = "the dependencies of '" + name + "' are not a list";
                return nullptr;
            }
            for (const auto& dep : *list) {
                if (!dep.is_string()) {
                    error = "the dependencies of '" + name + "' hold a value that is not a name";
                    return nullptr;
                }
                deps.push_back(dep.get<std::string>());
            }
        }
        manifest->dependencies_.emplace(name, std::move(deps));
    }
    // Needs the complete table, because an entry may name one that is read after it: "campaign"
    // can depend on "shared" before "shared" has been stored.
    for (const auto& [name, deps] : manifest->dependencies_) {
        for (const auto& dep : deps) {
            if (dep == name) {
                error = "bundle '" + name + "' lists itself as a dependency";
                return nullptr;
            }
            if (!manifest->dependencies_.contains(dep)) {
                error = "bundle '" + name + "' depends on '" + dep + "', which the manifest does not list";
                return nullptr;
            }
        }
    }
    return manifest;
}

// Names come out in the map's sorted order, not in the order of the JSON text.
std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& entry : dependencies_) names.push_back(entry.first);
    return names;
}

// Returns the list as it was stored. Nothing here follows dependencies of dependencies, so the
// list is transitive only if the manifest text spells it out.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
    auto it = dependencies_.find(bundleName);
    return it == dependencies_.end() ? std::vector<std::string>{} : it->second;
}

bool AssetBundleManifest::Contains(std::string_view bundleName) const { return dependencies_.contains(bundleName); }

}  // namespace Engine
