/*
 * Keeps builder functions under names and turns them into objects on request. Instantiate looks up
 * the name, creates the root and runs the builder between BeginBuild and EndBuild, which stay
 * paired even when the builder throws. A failed build is logged, its root is destroyed and the
 * caller gets null.
 */
#include "engine/core/Prefabs.h"

#include <exception>
#include <map>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
std::map<std::string, Prefabs::Builder, std::less<>>& Registry() {
    static std::map<std::string, Prefabs::Builder, std::less<>> registry;
    return registry;
}
}  // namespace

void Prefabs::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

bool Prefabs::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

void Prefabs::Unregister(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) Registry().erase(it);
}

void Prefabs::Clear() { Registry().clear(); }

GameObject* Instantiate(std::string_view prefabName, GameObject* parent) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Instantiate: no frame loop exists");
    auto it = Registry().find(prefabName);
    // An empty function counts as no template, since calling it would throw.
    if (it == Registry().end() || !it->second) {
        Debug::LogError("[Prefabs] No template named \"" + std::string(prefabName) + "\"");
        return nullptr;
    }
    // Copied because a builder that replaces or unregisters its own name would otherwise destroy
    // the function while it runs.
    Prefabs::Builder builder = it->second;  // the builder may register templates itself
    GameObject* root = GameObject::Create(std::string(prefabName), parent);
    bool failed = false;
    runtime->BeginBuild();
    try {
        builder(*root);
    } catch (const std::exception& e) {
        Debug::LogException("[Prefabs] Template \"" + std::string(prefabName) + "\" failed: " + e.what());
        failed = true;
    } catch (...) {
        Debug::LogException("[Prefabs] Template \"" + std::string(prefabName) + "\" failed");
        failed = true;
    }
    if (failed) Destroy(root);  // before the build ends, so nothing of it wakes
    runtime->EndBuild();
    return failed ? nullptr : root;
}

}  // namespace Engine
