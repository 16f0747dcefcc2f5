/*
 * Reads JSON assets below the resource root and keeps one shared mixer per path. Folder listing
 * reads the files each time and tags each with its "$type", which is how mixer assets are found
 * among the others. Loading goes through a process-wide cache, and each load, cached or not, also
 * makes sure the audio system now in use has the mixer.
 */
#include "presentation/audio/AudioResources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"

namespace Quintara::Audio {
namespace {

constexpr const char* MIXER_TYPE = "AudioMixer";

// A loaded mixer and the audio system that moves its transitions on.
struct Cached {
    std::shared_ptr<Engine::AudioMixer> mixer;
    // Null until the mixer has been handed over; afterwards it is compared with the current
    // system, not dereferenced.
    Engine::AudioSystem* system = nullptr;
};

// The transparent comparator lets LoadMixer look up a string_view without building a string first.
std::map<std::string, Cached, std::less<>>& Cache() {
    static std::map<std::string, Cached, std::less<>> cache;
    return cache;
}

// Hands the mixer to the audio system in use, once per system.
void Attach(Cached& cached) {
    auto* system = Engine::AudioSystem::Current();
    // With no system running the mixer stays unattached, and a later LoadMixer of the same path
    // tries again. A replaced system gets the mixer in the same way.
    if (system && system != cached.system) {
        system->AddMixer(cached.mixer);
        cached.system = system;
    }
}

std::string TypeOf(const std::string& text) {
    // The last argument turns parse exceptions off, so malformed text yields a discarded value and
    // ends as an empty type.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return {};
    const auto it = json.find("$type");
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

std::vector<AudioResources::Entry> AudioResources::ListFolder(std::string_view folder) {
    std::vector<Entry> out;
    const auto dir = Engine::Resources::Root() / std::string(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    std::vector<std::string> stems;
    for (const auto& file : std::filesystem::directory_iterator(dir, ec))
        if (file.is_regular_file() && file.path().extension() == ".json") stems.push_back(file.path().stem().string());
    // Directory iteration has no guaranteed order; sorting makes the result the same on each
    // platform.
    std::sort(stems.begin(), stems.end());
    for (const auto& stem : stems) {
        const std::string path = std::string(folder) + "/" + stem;
        auto text = Engine::Resources::LoadText(path);
        // An asset that cannot be read is left out, so the list can be shorter than the folder.
        if (!text) continue;
        out.push_back({path, *text, TypeOf(*text)});
    }
    return out;
}

std::vector<std::string> AudioResources::FindMixers(std::string_view folder) {
    std::vector<std::string> out;
    for (const auto& entry : ListFolder(folder))
        if (entry.type == MIXER_TYPE) out.push_back(entry.path);
    return out;
}

std::shared_ptr<Engine::AudioMixer> AudioResources::LoadMixer(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        Attach(it->second);
        return it->second.mixer;
    }
    auto text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::Debug::LogError("AudioResources: no mixer at " + std::string(path));
        return nullptr;
    }
    // The mixer is named after the last path segment: "KVAudio/Master" gives "Master", and a path
    // without a slash is used whole.
    const auto slash = path.rfind('/');
    auto mixer =
        Engine::AudioMixer::Parse(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), *text);
    // Failures are not cached, so the next call reads the asset again.
    if (!mixer) return nullptr;
    auto& cached = cache[std::string(path)];
    cached.mixer = mixer;
    Attach(cached);
    return mixer;
}

// Holders of a mixer keep theirs alive; the next load of that path creates a separate instance.
void AudioResources::ClearCache() { Cache().clear(); }

}  // namespace Quintara::Audio
