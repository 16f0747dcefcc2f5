/*
 * Keeps one table of sprites by name, filled from a bundle's manifest and shared by every call.
 * Loading stores only each PNG asset and its border; Get loads the packaged bundle if no load was
 * tried yet, then decodes a PNG when its name is first asked for. LoadFrom and Reset replace the
 * whole table, so a later Get makes new sprites while ones already handed out live on with their
 * holders.
 */
#include "presentation/art/UiSprites.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <utility>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture.h"

namespace Quintara::Art {

namespace {

// With png set and sprite null the entry awaits decoding; with sprite set and png null it is
// decoded; with both null decoding failed and Get returns null without another try.
struct Entry {
    std::shared_ptr<Engine::SpriteAsset> png;
    Engine::SpriteBorder border;
    std::shared_ptr<Engine::Sprite> sprite;  // decoded on first use
};

struct State {
    // Set even when the load fails, so Get does not read a bad bundle again on each call; Reset
    // clears it.
    bool attempted = false;
    std::map<std::string, Entry, std::less<>> entries;
    std::set<std::string, std::less<>> reported;  // names already logged as missing
};

State& Loaded() {
    static State state;
    return state;
}

std::filesystem::path PackagedBundle() {
    return Engine::Application::PackagedContentPath("bundles") / UiSprites::kBundleName;
}

bool Read(const std::filesystem::path& bundleFile, State& state, std::string& error, bool& bundleRead) {
    // Takes the read ahead of that file when there is one; the loader logs why it fails.
    const auto bundle = Engine::AssetBundle::LoadFromFile(bundleFile, 0, &error);
    if (!bundle) return false;
    // Tells LoadFrom that a later failure is about the content, which it must log itself.
    bundleRead = true;
    const auto manifest = bundle->LoadAsset<Engine::JsonAsset>(UiSprites::kManifestEntry);
    if (!manifest) {
        error = bundleFile.string() + " has no " + UiSprites::kManifestEntry;
        return false;
    }
    // Filled apart from the state, so a failure halfway through the manifest leaves no partial
    // table.
    std::map<std::string, Entry, std::less<>> entries;
    try {
        const auto json = nlohmann::json::parse(manifest->text());
        for (const auto& item : json.at("sprites")) {
            const std::string name = item.at("name").get<std::string>();
            Entry entry;
            entry.png = bundle->LoadAsset<Engine::SpriteAsset>(name + ".png");
            if (!entry.png) {
                error = bundleFile.string() + " lists " + name + " but holds no " + name + ".png";
                return false;
            }
            if (item.contains("border")) {
                const auto& b = item.at("border");
                // A border with fewer than four numbers makes at() throw, which fails the whole
                // load.
                entry.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
            }
            // If the manifest repeats a name, emplace keeps the first entry.
            entries.emplace(name, std::move(entry));
        }
    } catch (const nlohmann::json::exception& e) {
        error = bundleFile.string() + ": " + UiSprites::kManifestEntry + " is not a sprite list: " + e.what();
        return false;
    }
    state.entries = std::move(entries);
    return true;
}

}  // namespace

bool UiSprites::LoadFrom(const std::filesystem::path& bundleFile, std::string* error) {
    State& state = Loaded();
    state = State{};
    state.attempted = true;
    std::string reason;
    bool bundleRead = false;
    const bool ok = Read(bundleFile, state, reason, bundleRead);
    if (!ok && error != nullptr) *error = reason;
    // A bundle that cannot be read is logged by the bundle loader already.
    if (!ok && bundleRead) Engine::Debug::LogError("[UiSprites] Cannot use the UI sprites: " + reason);
    return ok;
}

std::shared_ptr<Engine::Sprite> UiSprites::Get(std::string_view name) {
    State& state = Loaded();
    if (!state.attempted) LoadFrom(PackagedBundle());
    const auto it = state.entries.find(name);
    if (it == state.entries.end()) {
        // An empty table logs nothing per name, since a failed load would otherwise add an error
        // for every sprite asked for.
        if (!state.entries.empty() && state.reported.emplace(name).second)
            Engine::Debug::LogError("[UiSprites] No sprite named " + std::string(name) + " in " + kBundleName);
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.sprite && entry.png) {
        std::string reason;
        auto texture = Engine::Texture::DecodePng(entry.png->pngBytes(), it->first, &reason);
        if (!texture) {
            Engine::Debug::LogError("[UiSprites] " + reason);
            entry.png.reset();  // reported once; later calls give null at once
            return nullptr;
        }
        // The size must be taken here, before the texture is moved into the sprite.
        const Engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        entry.sprite = Engine::Sprite::Create(std::move(texture), whole, entry.border);
        entry.sprite->name = it->first;
        entry.png.reset();  // the texture keeps its own copy of the bytes
    }
    return entry.sprite;
}

void UiSprites::ReadAhead() {
    if (!Loaded().attempted) Engine::AssetBundle::ReadAhead(PackagedBundle());
}

void UiSprites::Reset() { Loaded() = State{}; }

}  // namespace Quintara::Art
