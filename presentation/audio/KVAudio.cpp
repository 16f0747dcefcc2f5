/*
 * Plays configured sounds on a pool of reusable players and keeps account of the live copies of
 * each sound. A request passes the entry lookup and the admission check, then CreateAndPlaySound
 * picks a clip, takes a player, and files the handle under its sound name and the player under the
 * handle's address. When a player stops, on request or because its clip ended, its callbacks take
 * the handle out of both maps and send the player back to the pool. Initialize loads the mixer and
 * the entries; Shutdown stops the sounds before it empties the pool.
 */
#include "presentation/audio/KVAudio.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/app/KVApp.h"
#include "framework/log/LogManagement.h"
#include "framework/pool/KVObjectPool.h"
#include "presentation/audio/AudioResources.h"
#include "presentation/audio/KVAudioConfig.h"
#include "presentation/audio/KVAudioPlayer.h"
#include "presentation/audio/KVAudioSnapshotConfig.h"

namespace Quintara::Audio {
namespace {

constexpr const char* MIXER_TYPE = "AudioMixer";

void Error(const std::string& source, const std::string& message) { KVKit::LogManagement::LogError(source, message); }
void Warning(const std::string& source, const std::string& message) {
    KVKit::LogManagement::LogWarning(source, message);
}
void Info(const std::string& source, const std::string& message) { KVKit::LogManagement::LogInfo(source, message); }

}  // namespace

KVAudio::KVAudio(std::vector<std::filesystem::path> clipFolders) : clips_(std::move(clipFolders)) {}

// Defined here because the header only forward-declares KVObjectPool, which the unique_ptr needs
// complete to delete. alive_ is the last member declared and so the first destroyed: a callback
// fired while the other members go down already finds it expired.
KVAudio::~KVAudio() = default;

// The cast yields null both when no audio module is registered and when the registered one is not
// an IAudioManager.
std::shared_ptr<IAudioManager> KVAudio::FromApp() {
    return std::dynamic_pointer_cast<IAudioManager>(KVKit::KVApp::Audio);
}

void KVAudio::Initialize() {
    className = "KVAudio";
    audioSources = std::make_unique<KVKit::KVObjectPool>(POOL_NAME, INITIAL_POOL_SIZE);
    config.clear();
    snapshots.clear();

    const auto assets = AudioResources::ListFolder(AudioResources::FOLDER);
    std::vector<std::string> mixers;
    for (const auto& asset : assets)
        if (asset.type == MIXER_TYPE) mixers.push_back(asset.path);
    if (mixers.empty()) {
        // Without a mixer nothing can sound: the module is ready and plays nothing.
        Error(className, Tag() + "Could not find a mixer on Resources/KVAudio/Mixer");
        // Shutdown leaves the mixer set, so a second Initialize that finds none has to drop the
        // old one here.
        mixer = nullptr;
        initialized = true;
        return;
    }
    // Several mixers are logged but not fatal: the first one listed is used.
    if (mixers.size() > 1) Error(className, Tag() + "More than one mixer on KVAudio folder");
    mixer = AudioResources::LoadMixer(mixers.front());
    if (!mixer) {
        Error(className, Tag() + "Could not find a mixer on Resources/KVAudio/Mixer");
        initialized = true;
        return;
    }

    // A set, so that entries sharing a group count once: two entries on "SFX" and one on "Music"
    // give two players in the pool.
    std::set<std::string> groupNames;
    bool anyConfig = false;
    for (const auto& asset : assets) {
        if (asset.type != KVAudioConfig::TYPE_NAME) continue;
        auto parsed = KVAudioConfig::Parse(asset.text, mixer.get(), clips_);
        if (!parsed) continue;
        anyConfig = true;
        for (auto& entry : parsed->audioEntries) {
            if (!entry.audioGroup) {
                Error(className, entry.soundName + " entry audioGroup can't be null.");
                continue;
            }
            // The group name has to be read before the entry is moved into the map. A sound name
            // that occurs twice keeps the entry read last, unlike AddCustomConfig, where the first
            // one stays.
            groupNames.insert(entry.audioGroup->name());
            config[entry.soundName] = std::move(entry);
        }
    }
    if (!anyConfig) Error(className, Tag() + "Could not find a sound configuration on Resources/KVAudio");

    for (const auto& asset : assets) {
        if (asset.type != KVAudioSnapshotConfig::TYPE_NAME) continue;
        if (auto parsed = KVAudioSnapshotConfig::Parse(asset.text, *mixer))
            for (auto* snapshot : parsed->snapshotEntries) snapshots[snapshot->name()] = snapshot;
    }

    for (std::size_t i = 0; i < groupNames.size(); ++i) CreatePlayer(true);
    mixer->SetUpdateMode(Engine::AudioMixerUpdateMode::UnscaledTime);
    initialized = true;
}

// Stopping comes first because a stopping player returns itself to the pool, so Clear then finds
// it there. Cooldowns are dropped too, so none carries over into a later Initialize.
void KVAudio::Shutdown() {
    ClearAudioHandles();
    if (audioSources) audioSources->Clear();
    for (auto& [handle, player] : activePlayers)
        if (player) player->Stop();
    activePlayers.clear();
    activeHandles.clear();
    activeCooldowns.clear();
    config.clear();
    snapshots.clear();
    initialized = false;
}

// ---- configuration ----

void KVAudio::AddCustomConfig(const KVAudioConfig& custom) {
    for (const auto& entry : custom.audioEntries) {
        if (config.count(entry.soundName)) {
            Info(className, "KVAudio already have this audio config: " + entry.soundName);
            continue;
        }
        // The entry may have been parsed against another mixer, so its group is looked up again by
        // name in this module's mixer. Without a match the group becomes null; without a mixer the
        // entry keeps the group it came with.
        KVAudioConfigEntry copy = entry;
        if (copy.audioGroup && mixer) {
            const auto matches = mixer->FindMatchingGroups(copy.audioGroup->name());
            copy.audioGroup = matches.empty() ? nullptr : matches.front();
        }
        config.emplace(copy.soundName, std::move(copy));
    }
}

// Removal goes by sound name alone, whichever configuration supplied the entry.
void KVAudio::RemoveCustomConfig(const KVAudioConfig& custom) {
    for (const auto& entry : custom.audioEntries) RemoveAudioConfigEntry(entry.soundName);
}

void KVAudio::RemoveAudioConfigEntry(const std::string& name) {
    if (!config.count(name)) return;
    StopAllSounds(name);
    config.erase(name);
}

void KVAudio::RemoveAllConfigs() {
    for (const auto& [name, entry] : config) StopAllSounds(name);
    config.clear();
}

// The pointer refers into the map. It stays valid while other entries are added, but not once this
// entry is removed or the configuration is cleared.
const KVAudioConfigEntry* KVAudio::FindEntry(const std::string& name) const {
    const auto it = config.find(name);
    return it == config.end() ? nullptr : &it->second;
}

// ---- playing ----

IAudioManager::Handle KVAudio::PlaySound(const std::string& name, bool additively, int variation) {
    const auto* entry = FindEntry(name);
    if (!entry) {
        Error(className, "KVAudio: invalid sound id " + name);
        return KVAudioHandle::Invalid();
    }
    return PlaySound(entry, additively, variation);
}

// A null entry is passed on so that the error is logged in one place. A refused play is not logged
// and returns an invalid handle rather than null; its Stop, Pause and Resume do nothing, as it has
// no manager.
IAudioManager::Handle KVAudio::PlaySound(const KVAudioConfigEntry* entry, bool additively, int variation) {
    if (!entry) return CreateAndPlaySound(nullptr, variation, false, {});
    if (!CanPlaySound(*entry, additively)) return KVAudioHandle::Invalid();
    return CreateAndPlaySound(entry, variation, false, {});
}

// Only the name of the old handle is used, so a stopped one can serve to start a fresh copy with a
// handle of its own. A null handle is looked up under the invalid name.
IAudioManager::Handle KVAudio::PlaySound(const Handle& handle, bool additively, int variation) {
    return PlaySound(handle ? handle->Name() : std::string(KVAudioHandle::INVALID_NAME), additively, variation);
}

IAudioManager::Handle KVAudio::Play3DSound(const KVAudioConfigEntry* entry, Engine::Vector2 position, bool additively,
                                           int variation) {
    if (!entry) return CreateAndPlaySound(nullptr, variation, true, position);
    if (!CanPlaySound(*entry, additively)) return KVAudioHandle::Invalid();
    return CreateAndPlaySound(entry, variation, true, position);
}

IAudioManager::Handle KVAudio::Play3DSound(const std::string& name, Engine::Vector2 position, bool additively,
                                           int variation) {
    const auto* entry = FindEntry(name);
    if (!entry) {
        Error(className, "KVAudio: invalid sound id " + name);
        return KVAudioHandle::Invalid();
    }
    return Play3DSound(entry, position, additively, variation);
}

// The cooldown concerns additive plays only, since a non-additive one is decided by the live count
// alone. Paused copies count as live, because their handles stay listed.
bool KVAudio::CanPlaySound(const KVAudioConfigEntry& entry, bool additively) {
    auto& handles = activeHandles[entry.soundName];
    if (handles.capacity() < INITIAL_HANDLES_LIST_SIZE) handles.reserve(INITIAL_HANDLES_LIST_SIZE);
    const int live = static_cast<int>(handles.size());
    if (!additively) return live == 0;
    // Refused only past `simultaneous` live copies, so up to `simultaneous` + 1 overlap.
    if (live > entry.simultaneous) return false;
    // Game time is in seconds and the cooldown in milliseconds. With a cooldown of 250 and a last
    // start at 10.0, a play at 10.2 has 200 ms behind it and is refused; at 10.3 it has 300 ms and
    // passes.
    if (entry.cooldown > 0) {
        const auto last = activeCooldowns.find(entry.soundName);
        if (last != activeCooldowns.end() && entry.cooldown > (Engine::Time::time - last->second) * 1000.0)
            return false;
    }
    return true;
}

// Draws a random value only if the range is wider than 0.01: 0.9 to 1.1 varies, while 1 to 1 gives
// 1. A reversed range is logged and gives its Max, as its negative width never reaches the
// distribution, which requires Min not above Max.
float KVAudio::PickInRange(const KVKit::FloatRange& range) {
    if (!std::isfinite(range.Min) || !std::isfinite(range.Max)) return 1.0f;  // authored data gone wrong
    if (range.Min > range.Max) Error(className, "Assertion Failed!");
    if (range.Max - range.Min > 0.01f) return std::uniform_real_distribution<float>(range.Min, range.Max)(random_);
    return range.Max;
}

IAudioManager::Handle KVAudio::CreateAndPlaySound(const KVAudioConfigEntry* entry, int variation, bool is3D,
                                                  Engine::Vector2 position) {
    if (!entry) {
        Error(className, Tag() + "Invalid config");
        return KVAudioHandle::Invalid();
    }
    const int clipCount = static_cast<int>(entry->audioClips.size());
    if (clipCount == 0) {
        Error(className, Tag() + "No clip for " + entry->soundName);
        return KVAudioHandle::Invalid();
    }
    // -1 asks for a random clip, and an index out of range is logged and treated the same way.
    // With three clips, 0 to 2 pick a clip directly, while 3 or -2 end in a random choice.
    if (variation < -1) {
        Error(className, Tag() + "Invalid variation range");
        variation = -1;
    } else if (variation >= clipCount) {
        Error(className, Tag() + "Variation out of range");
        variation = -1;
    }
    if (variation == -1) variation = std::uniform_int_distribution<int>(0, clipCount - 1)(random_);

    // The weak pointer is empty unless a shared_ptr owns the module, and the handle's own
    // operations would then do nothing.
    auto handle = std::make_shared<KVAudioHandle>(*entry, weak_from_this());
    handle->SetState(AudioState::Playing);
    {
        // The callback holds the handle as a raw pointer, since a shared one would make the handle
        // own itself and never be freed. When a clip ends by itself, OnStop is the route to
        // DeactivateHandle, so replacing it would leave the handle listed as live.
        std::weak_ptr<int> alive = alive_;
        KVAudioHandle* raw = handle.get();
        handle->OnStop = [this, alive, raw] {
            if (!alive.expired()) DeactivateHandle(*raw);
        };
    }

    KVAudioPlayer* player = TakePlayer();
    player->handle = handle;
    player->SetState(AudioState::Playing);

    auto* source = player->audioSource.Get();
    source->SetClip(entry->audioClips[static_cast<std::size_t>(variation)]);
    source->SetLoop(entry->isLoop);
    source->SetOutputAudioMixerGroup(entry->audioGroup);
    source->SetPitch(PickInRange(entry->Pitch));
    source->SetVolume(PickInRange(entry->Volume));
    if (is3D) player->gameObject()->rectTransform.anchoredPosition = position;
    source->Play();

    // Non-additive starts are recorded as well, so they hold back a later additive play.
    if (entry->cooldown > 0) activeCooldowns[entry->soundName] = Engine::Time::time;

    auto& handles = activeHandles[entry->soundName];
    if (handles.capacity() < INITIAL_HANDLES_LIST_SIZE) handles.reserve(INITIAL_HANDLES_LIST_SIZE);
    handles.push_back(handle);
    // The key is the bare address. The shared pointer in activeHandles keeps that address from
    // being reused for another handle while the entry exists.
    activePlayers[handle.get()] = Engine::Ref<KVAudioPlayer>(player);
    return handle;
}

// ---- players ----

KVAudioPlayer* KVAudio::CreatePlayer(bool store) {
    if (!audioSources) audioSources = std::make_unique<KVKit::KVObjectPool>(POOL_NAME, INITIAL_POOL_SIZE);
    auto* object = Engine::GameObject::Create(PLAYER_NAME);
    Engine::DontDestroyOnLoad(object);
    auto* poolable = object->AddComponent<KVKit::PoolableObject>();
    poolable->hash = std::hash<std::string>{}(POOL_NAME);
    poolable->CaptureDefaults();
    auto* source = object->AddComponent<Engine::AudioSource>();
    auto* player = object->AddComponent<KVAudioPlayer>();
    player->audioSource = Engine::Ref<Engine::AudioSource>(source);
    std::weak_ptr<int> alive = alive_;
    Engine::Ref<KVAudioPlayer> ref(player);
    // The player can outlive the module, so the callback checks the module's token before it
    // touches `this`, and the player reference before it uses the player.
    player->OnSoundStop = [this, alive, ref] {
        if (!alive.expired() && ref) ReturnToPool(*ref.Get());
    };
    audioSources->AddInstance(*poolable, store);
    return player;
}

// Draws from the pool until a stopped player with an audio source turns up, passing over the
// others, and builds a new one when the pool has none left. The pool size therefore does not limit
// how many sounds play.
KVAudioPlayer* KVAudio::TakePlayer() {
    if (!audioSources) audioSources = std::make_unique<KVKit::KVObjectPool>(POOL_NAME, INITIAL_POOL_SIZE);
    while (auto* poolable = audioSources->GetInstance(nullptr, false)) {
        if (auto* player = poolable->GetComponent<KVAudioPlayer>(); player && player->audioSource) {
            if (player->State() != AudioState::Stopped) {
                Warning(className, Tag() + "Player is already active!");
                continue;
            }
            Engine::DontDestroyOnLoad(player->gameObject());  // players outlive the scene that played them
            return player;
        }
    }
    return CreatePlayer(false);
}

// The handle is released first, so that later state changes of the reused player cannot reach the
// handle of a finished sound.
void KVAudio::ReturnToPool(KVAudioPlayer& player) {
    player.handle = nullptr;
    auto* poolable = player.GetComponent<KVKit::PoolableObject>();
    if (!poolable) {
        Error(className, Tag() + "Null poolable");
        return;
    }
    if (audioSources) audioSources->StoreInstance(*poolable);
}

int KVAudio::IdlePlayerCount() const { return audioSources ? audioSources->IdleCount() : 0; }

// Tops the pool up to `amount` idle players rather than adding that many: with 4 idle, Prewarm(10)
// creates 6.
void KVAudio::Prewarm(int amount) {
    while (IdlePlayerCount() < amount) CreatePlayer(true);
}

// ---- handles ----

bool KVAudio::IsLive(const Handle& handle) const {
    if (!handle) return false;
    const auto it = activeHandles.find(handle->Name());
    return it != activeHandles.end() && std::find(it->second.begin(), it->second.end(), handle) != it->second.end();
}

KVAudioPlayer* KVAudio::PlayerOf(const Handle& handle) const {
    if (!handle) return nullptr;
    const auto it = activePlayers.find(handle.get());
    return it == activePlayers.end() ? nullptr : it->second.Get();
}

// Both maps are cleared together, so a handle is never live without being listed. A second call
// for the same handle finds nothing and is harmless, which StopSound relies on. After the list
// lets go, only the address of the handle is used.
void KVAudio::DeactivateHandle(const KVAudioHandle& handle) {
    if (auto it = activeHandles.find(handle.Name()); it != activeHandles.end())
        std::erase_if(it->second, [&](const Handle& h) { return h.get() == &handle; });
    activePlayers.erase(&handle);
}

void KVAudio::LogInvalidHandle() const { Warning(className, Tag() + "Invalid handle!"); }

void KVAudio::StopSound(const Handle& handle) {
    if (!IsLive(handle)) {
        LogInvalidHandle();
        return;
    }
    auto keep = handle;  // the lists drop it while it stops
    if (auto* player = PlayerOf(keep)) {
        player->Stop();
    } else {
        // Without a player nobody else would set the state, as that is normally done by the
        // player's Stop.
        keep->SetState(AudioState::Stopped);
    }
    // Usually OnStop has done this already; it matters when there was no player to call it.
    DeactivateHandle(*keep);
}

void KVAudio::PauseSound(const Handle& handle) {
    if (!IsLive(handle)) {
        LogInvalidHandle();
        return;
    }
    if (auto* player = PlayerOf(handle)) player->Pause();
}

void KVAudio::ResumeSound(const Handle& handle) {
    if (!IsLive(handle)) {
        LogInvalidHandle();
        return;
    }
    if (auto* player = PlayerOf(handle)) player->Resume();
}

void KVAudio::StopAllSounds(const std::string& name) {
    const auto it = activeHandles.find(name);
    if (it == activeHandles.end()) return;
    // The copy also keeps the handles alive through the loop, which stops the newest first.
    const auto handles = it->second;  // stopping edits the list
    for (auto h = handles.rbegin(); h != handles.rend(); ++h) {
        if (auto* player = PlayerOf(*h)) {
            player->Stop();
        } else {
            Error(className, "KVAudio: Active handle has not an associated player!");
            (*h)->SetState(AudioState::Stopped);
        }
        activePlayers.erase(h->get());
    }
    // Looked up afresh because stop callbacks have run since; this also drops handles that had no
    // player.
    activeHandles[name].clear();
}

void KVAudio::PauseAllSounds(const std::string& name) {
    const auto it = activeHandles.find(name);
    if (it == activeHandles.end()) return;
    // Iterates over a copy, since a pause callback may start or stop sounds of this name.
    for (const auto& handle : std::vector<Handle>(it->second))
        if (auto* player = PlayerOf(handle)) player->Pause();
}

void KVAudio::ResumeAllSounds(const std::string& name) {
    const auto it = activeHandles.find(name);
    if (it == activeHandles.end()) return;
    for (const auto& handle : std::vector<Handle>(it->second))
        if (auto* player = PlayerOf(handle)) player->Resume();
}

// True for paused copies too, as it asks for live handles and not for audible sound.
bool KVAudio::IsSoundPlaying(const std::string& name) const { return LiveHandleCount(name) > 0; }

int KVAudio::LiveHandleCount(const std::string& name) const {
    const auto it = activeHandles.find(name);
    return it == activeHandles.end() ? 0 : static_cast<int>(it->second.size());
}

void KVAudio::ClearAudioHandles() {
    // The names are copied first because StopAllSounds runs callbacks that may add names to the
    // map.
    std::vector<std::string> names;
    for (const auto& [name, handles] : activeHandles) names.push_back(name);
    for (const auto& name : names) StopAllSounds(name);
    activeHandles.clear();
}

// ---- mixer ----

void KVAudio::SetMixerFloat(const std::string& key, float value) {
    if (mixer) mixer->SetFloat(key, value);
}

// An unknown snapshot name is ignored without a log entry.
void KVAudio::TransitionToSnapshot(const std::string& name, float time) {
    const auto it = snapshots.find(name);
    if (it != snapshots.end() && it->second) it->second->TransitionTo(time);
}

}  // namespace Quintara::Audio
