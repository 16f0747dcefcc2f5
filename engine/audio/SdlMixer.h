#pragma once
#include <SDL_mixer.h>

#include <optional>
#include <string>

namespace Engine {

// The SDL_mixer functions the audio output calls, looked up in the library when the first output
// opens: runs that never open one (off screen, tools) then do not load the mixer and its codecs.
struct SdlMixer {
    static constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Paused) Paused;
    decltype(&Mix_SetPostMix) SetPostMix;

    // The table from the library `soname`, or nothing with `error` saying what is missing.
    static std::optional<SdlMixer> Find(const char* soname, std::string& error);
    // The table from kLibrary, found on the first call and kept (with the library) for the
    // process; null, logged once, when the library or one of its functions is missing.
    static const SdlMixer* Load();
};

}  // namespace Engine
