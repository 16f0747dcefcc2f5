#include "engine/audio/SdlMixer.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/core/Log.h"

namespace Engine {

std::optional<SdlMixer> SdlMixer::Find(const char* soname, std::string& error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        error = reason ? reason : std::string("cannot load ") + soname;
        return std::nullopt;
    }
    SdlMixer mixer{};
    bool found = true;
    auto find = [&](auto& function, const char* name) {
        if (!found) return;
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function) {
            error = std::string(soname) + " has no " + name;
            found = false;
        }
    };
    find(mixer.Init, "Mix_Init");
    find(mixer.Quit, "Mix_Quit");
    find(mixer.OpenAudioDevice, "Mix_OpenAudioDevice");
    find(mixer.CloseAudio, "Mix_CloseAudio");
    find(mixer.QuerySpec, "Mix_QuerySpec");
    find(mixer.AllocateChannels, "Mix_AllocateChannels");
    find(mixer.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(mixer.FreeChunk, "Mix_FreeChunk");
    find(mixer.PlayChannel, "Mix_PlayChannel");
    find(mixer.HaltChannel, "Mix_HaltChannel");
    find(mixer.Pause, "Mix_Pause");
    find(mixer.Resume, "Mix_Resume");
    find(mixer.Volume, "Mix_Volume");
    find(mixer.Playing, "Mix_Playing");
    find(mixer.Paused, "Mix_Paused");
    find(mixer.SetPostMix, "Mix_SetPostMix");
    if (!found) {
        dlclose(library);
        return std::nullopt;
    }
    return mixer;
}

const SdlMixer* SdlMixer::Load() {
    static const std::optional<SdlMixer> loaded = [] {
        std::string error;
        auto mixer = Find(kLibrary, error);
        if (!mixer) Debug::LogError("SdlAudioDevice: no sound, SDL_mixer is unusable: " + error);
        return mixer;
    }();
    return loaded ? &*loaded : nullptr;
}

}  // namespace Engine
