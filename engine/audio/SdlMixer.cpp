/*
 * Fills a table of SDL_mixer function pointers from a shared library while the program runs. Find
 * looks up the functions in a library given by name and hands out either a full table or an error
 * text. Load runs Find once on the fixed library name, and later callers share that one result.
 */
#include "engine/audio/SdlMixer.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace Engine {

std::optional<SdlMixer> SdlMixer::Find(const char* soname, std::string& error) {
    SharedLibrary library(soname);
    SdlMixer mixer{};
    library.Find(mixer.Init, "Mix_Init");
    library.Find(mixer.Quit, "Mix_Quit");
    library.Find(mixer.OpenAudioDevice, "Mix_OpenAudioDevice");
    library.Find(mixer.CloseAudio, "Mix_CloseAudio");
    library.Find(mixer.QuerySpec, "Mix_QuerySpec");
    library.Find(mixer.AllocateChannels, "Mix_AllocateChannels");
    library.Find(mixer.LoadWAV_RW, "Mix_LoadWAV_RW");
    library.Find(mixer.FreeChunk, "Mix_FreeChunk");
    library.Find(mixer.PlayChannel, "Mix_PlayChannel");
    library.Find(mixer.HaltChannel, "Mix_HaltChannel");
    library.Find(mixer.Pause, "Mix_Pause");
    library.Find(mixer.Resume, "Mix_Resume");
    library.Find(mixer.Volume, "Mix_Volume");
    library.Find(mixer.Playing, "Mix_Playing");
    library.Find(mixer.Paused, "Mix_Paused");
    library.Find(mixer.SetPostMix, "Mix_SetPostMix");
    // The error is read once, after the last lookup, so it is also overwritten, with an empty
    // text, on success.
    error = library.Error();
    if (!error.empty()) return std::nullopt;
    return mixer;
}

const SdlMixer* SdlMixer::Load() {
    // A function-local static is set up once, even with several threads calling. A failure is kept
    // as well: later calls return null without another try or another log line.
    static const std::optional<SdlMixer> loaded = [] {
        std::string error;
        auto mixer = Find(kLibrary, error);
        if (!mixer) Debug::LogError("SdlAudioDevice: no sound, SDL_mixer is unusable: " + error);
        return mixer;
    }();
    return loaded ? &*loaded : nullptr;
}

}  // namespace Engine
