/*
 * Plays clips by mixing them in software inside SDL's audio callback. Play does the slow work on
 * the caller's thread: it opens a long clip's file for streaming or decodes the clip to the
 * output's rate and channels, so the audio thread has only to scale and add 16-bit samples. Both
 * threads meet at the voice list, which is touched under lock_. The audio thread marks voices as
 * ended but does not remove them; that is left to Play and Stop.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace Engine {
namespace {

// Claimed by Open and given back by the destructor, so one device exists at a time. It is atomic
// because devices may be opened and closed on worker threads.
std::atomic<bool> deviceOpen{false};
// Gives each opened device its own number, by which Decode tells samples converted for this device
// from those left in a clip by an earlier one, whose rate or channels may have differed.
std::atomic<std::uint64_t> nextSerial{1};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int frequency, int channels, int chunkSize) {
    // The exchange tests and claims in one step, so of two threads opening at once only one gets
    // past.
    if (deviceOpen.exchange(true)) {
        Debug::LogError("SdlAudioDevice: an audio device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("SdlAudioDevice: cannot start SDL audio: ") + SDL_GetError());
        deviceOpen = false;
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    // 16-bit samples whatever the output takes (SDL converts), so the mixer has one sample layout.
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(std::clamp(channels, 1, 8));
    want.samples = Uint16(std::clamp(chunkSize, 64, 8192));
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // SDL may answer with another rate or channel count, but not another sample format. What
    // follows therefore goes by `have`, not by what was asked for.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        Debug::LogError(std::string("SdlAudioDevice: cannot open the audio output: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    device->device_ = id;
    device->frequency_ = have.freq;
    device->channels_ = have.channels;
    device->serial_ = nextSerial++;
    // The audio thread sums into this without allocating.
    device->mix_.resize(std::max<std::size_t>(1, std::size_t(have.samples) * have.channels));
    // One read buffer serves all streamed voices, as the mixer adds each piece to the sum before
    // it reads the next.
    device->fileRead_.resize(std::size_t(have.samples) * have.channels);
    // SDL opens a device paused. It starts only here, once the rate, channels and buffers the
    // callback relies on are set.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // The callback holds a pointer to this object, so the output closes before any member goes;
    // the flag is cleared last, so a new Open cannot overlap this one.
    SDL_CloseAudioDevice(device_);  // waits for a buffer being mixed
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// Runs on SDL's audio thread with lock_ held for the whole buffer. `length` is in bytes: 4096
// bytes are 2048 samples, or 1024 stereo frames. The tap sees the finished mix under the same
// lock, so a slow tap holds up both the output and calls from the main thread.
void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int length) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    std::lock_guard guard(device.lock_);
    device.Mix(reinterpret_cast<std::int16_t*>(stream), std::size_t(length) / sizeof(std::int16_t));
    if (device.tap_) device.tap_(device.tapUser_, stream, length);
}

// Points `from` at up to `count` samples from the voice's position and returns how many there are;
// moving the position is left to the caller. For a streamed voice they lie in fileRead_ and last
// only until the next read.
std::size_t SdlAudioDevice::Next(Voice& voice, std::size_t count, const std::int16_t*& from) {
    if (voice.samples) {
        // The inner min keeps the unsigned subtraction from wrapping should the position lie past
        // the end.
        const std::size_t n = std::min(count, voice.samples->size - std::min(voice.position, voice.samples->size));
        from = voice.samples->data + voice.position;
        return n;
    }
    // The file's own place is trusted while reading runs straight on; a seek is needed only after
    // a loop or a silent stretch moved the position without reading.
    if (voice.reseek) {
        std::fseek(voice.file.get(), long(voice.fileOffset + voice.position * sizeof(std::int16_t)), SEEK_SET);
        voice.reseek = false;
    }
    const std::size_t wanted = std::min({count, fileRead_.size(), voice.fileSamples - voice.position});
    const std::size_t read = std::fread(fileRead_.data(), sizeof(std::int16_t), wanted, voice.file.get());
    from = fileRead_.data();
    // A file cut or gone since it was opened ends the voice where it stops.
    if (read < wanted) voice.fileSamples = voice.position + read;
    return read;
}

// Moves a voice at volume 0 on in time without reading or mixing, so it comes back where it would
// have been. A loop of 1000 samples at position 900, skipped by 300, lands on 200; the modulo also
// covers a skip longer than the whole loop.
void SdlAudioDevice::Skip(Voice& voice, std::size_t count) {
    const std::size_t length = Length(voice);
    voice.position += count;
    if (voice.position >= length) {
        if (voice.loop && length > 0) {
            voice.position %= length;
        } else {
            voice.position = length;
            voice.ended = true;
        }
    }
    voice.reseek = voice.file != nullptr;  // read from the new place once it sounds again
}

void SdlAudioDevice::Mix(std::int16_t* out, std::size_t count) {
    // In pieces of the sum's size (the buffers SDL asks for are that size).
    for (std::size_t at = 0; at < count; at += mix_.size()) MixChunk(out + at, std::min(mix_.size(), count - at));
}

// Sums in float, so loud voices may pass the 16-bit range on the way: three samples of 20000 add
// up to 60000 and are clamped to 32767 only at the end. `count` must not exceed mix_.size(), which
// Mix sees to.
void SdlAudioDevice::MixChunk(std::int16_t* out, std::size_t count) {
    float* const mix = mix_.data();
    int sounding = 0;
    for (Voice& voice : voices_) {
        if (voice.paused || voice.ended) continue;
        if (voice.volume <= 0.0f) {
            Skip(voice, count);
            continue;
        }
        // The sum is cleared only when the first audible voice turns up; with none, the buffer is
        // filled with zeros directly below.
        if (sounding++ == 0) std::fill(mix, mix + count, 0.0f);
        std::size_t at = 0;
        // Goes round more than once when a read comes up short or a loop is shorter than the
        // buffer: a loop of 300 samples fills 1000 as 300, 300, 300 and 100.
        while (at < count) {
            if (voice.position >= Length(voice)) {
                if (!voice.loop || Length(voice) == 0) break;
                voice.position = 0;
                voice.reseek = voice.file != nullptr;
            }
            const std::int16_t* from = nullptr;
            const std::size_t n = Next(voice, count - at, from);
            // Nothing could be read, so the rest of the buffer goes without this voice; trying
            // again here could spin forever on the audio thread.
            if (n == 0) break;
            const float volume = voice.volume;
            for (std::size_t i = 0; i < n; ++i) mix[at + i] += float(from[i]) * volume;
            at += n;
            voice.position += n;
        }
        // A one-shot that ends exactly with the buffer is marked now, not one buffer later. A loop
        // standing at its end stays alive and wraps in the next chunk.
        if (voice.position >= Length(voice) && (!voice.loop || Length(voice) == 0)) voice.ended = true;
    }
    if (sounding == 0) {
        std::memset(out, 0, count * sizeof(std::int16_t));
        return;
    }
    // Clamped, then rounded half away from zero (a plain loop the compiler vectorises).
    for (std::size_t i = 0; i < count; ++i) {
        // Clamping comes before the cast because a float outside the integer's range has no
        // defined conversion. The added half is harmless at the limit: 32767.5 is cut back to
        // 32767.
        const float v = std::clamp(mix[i], float(INT16_MIN), float(INT16_MAX));
        out[i] = std::int16_t(v + (v < 0.0f ? -0.5f : 0.5f));
    }
}

// Streams a clip only if its file's samples can go to the mixer unchanged: same rate and channels
// as the output, on a little-endian machine, and long enough to be worth it. On false, Play falls
// back to decoding the clip whole.
bool SdlAudioDevice::OpenStream(const AudioClip& clip, Voice& voice) const {
    const auto pcm = clip.pcmFile();
    if (!pcm || clip.length() < kStreamedSeconds || clip.frequency() != frequency_ || clip.channels() != channels_ ||
        SDL_BYTEORDER != SDL_LIL_ENDIAN)
        return false;
    voice.file.reset(std::fopen(pcm->path.c_str(), "rb"));
    // The file is read in pieces of kStreamBuffer bytes, not once for every buffer.
    if (voice.file) {
        // stdio uses this buffer until the file is closed, so the voice owns both, and the failure
        // path below lets go of the file first.
        voice.fileBuffer = std::make_unique<char[]>(kStreamBuffer);
        std::setvbuf(voice.file.get(), voice.fileBuffer.get(), _IOFBF, kStreamBuffer);
    }
    if (!voice.file || std::fseek(voice.file.get(), long(pcm->offset), SEEK_SET) != 0) {
        voice.file.reset();
        voice.fileBuffer.reset();
        return false;  // decoded whole instead, which says what is wrong
    }
    voice.fileOffset = pcm->offset;
    voice.fileSamples = std::size_t(pcm->bytes / sizeof(std::int16_t));
    // Drops a partial last frame: 10001 samples in stereo become 10000, so a loop does not swap
    // left and right.
    voice.fileSamples -= voice.fileSamples % std::size_t(channels_);
    return true;
}

void SdlAudioDevice::SetOutputTap(OutputTap tap, void* user) {
    // The lock changes the function and its user pointer together; once this returns, the earlier
    // tap is no longer running.
    std::lock_guard guard(lock_);
    tap_ = tap;
    tapUser_ = user;
}

// Returns the clip's samples in the output's format, or null after logging why not. The result
// stays in the clip's cache under this device's serial, so later plays share one buffer, while a
// newly opened device decodes again.
std::shared_ptr<const SdlAudioDevice::Samples> SdlAudioDevice::Decode(const AudioClip& clip) {
    auto& cache = clip.deviceCache();
    if (cache.owner == serial_ && cache.data) return std::static_pointer_cast<const Samples>(cache.data);
    auto bytes = clip.BytesForDecode();
    auto fail = [&](const std::string& why) {
        Debug::LogError("SdlAudioDevice: cannot decode " + clip.name() + ": " + why);
        return nullptr;
    };
    // Both decoders take the size as an int, hence the upper limit.
    if (bytes->empty() || bytes->size() > std::size_t(INT32_MAX)) return fail("no samples to read");

    // The clip's own samples and their format, in a buffer `samples` owns from here on.
    auto samples = std::make_shared<Samples>();
    SDL_AudioSpec spec{};
    Uint32 length = 0;
    if (clip.format() == AudioClip::Format::OggVorbis) {
        int oggChannels = 0, rate = 0;
        short* decoded = nullptr;
        const int frames = stb_vorbis_decode_memory(bytes->data(), int(bytes->size()), &oggChannels, &rate, &decoded);
        samples->data = decoded;
        // Each buffer carries the release that matches its allocator: free for stb_vorbis,
        // SDL_FreeWAV for a WAV, SDL_free for converted samples.
        samples->release = [](void* p) { std::free(p); };
        if (frames <= 0 || oggChannels <= 0 || oggChannels > 8 || rate <= 0)
            return fail("not a readable Ogg Vorbis stream");
        spec.freq = rate;
        spec.format = AUDIO_S16SYS;
        spec.channels = Uint8(oggChannels);
        // stb_vorbis counts frames per channel, while SDL wants bytes: 1000 stereo frames are 4000
        // bytes.
        length = Uint32(std::size_t(frames) * std::size_t(oggChannels) * sizeof(short));
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        Uint8* pcm = nullptr;
        if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &length)) return fail(SDL_GetError());
        // The cast only stores the pointer. A WAV may hold 8-bit or float samples, and `spec` says
        // which until the conversion below has run.
        samples->data = reinterpret_cast<std::int16_t*>(pcm);
        samples->release = [](void* p) { SDL_FreeWAV(static_cast<Uint8*>(p)); };
    }
    bytes.reset();  // a file clip's read goes before the conversion's buffer comes

    // To the output's rate and layout, in place in a buffer of the size the conversion needs, cut
    // to what it wrote. Samples already in the output's format are kept as decoded.
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(channels_), frequency_);
    if (built < 0) return fail(SDL_GetError());
    // Above 0 means a conversion is needed, 0 that the samples already fit.
    if (built > 0) {
        auto* work = static_cast<Uint8*>(SDL_malloc(std::size_t(length) * std::size_t(cvt.len_mult)));
        if (!work) return fail("out of memory");
        std::memcpy(work, samples->data, length);
        samples = std::make_shared<Samples>();
        samples->data = reinterpret_cast<std::int16_t*>(work);
        samples->release = SDL_free;
        cvt.len = int(length);
        cvt.buf = work;
        if (SDL_ConvertAudio(&cvt) != 0) return fail(SDL_GetError());
        length = Uint32(cvt.len_cvt);
        // If shrinking fails, the old block stays valid and `samples` still points to it. The
        // minimum of 2 avoids a realloc to size zero.
        if (void* fitted = SDL_realloc(work, std::max<Uint32>(length, 2)))
            samples->data = static_cast<std::int16_t*>(fitted);
    }
    // Whole frames only, so that every voice stays on a frame's first sample.
    samples->size = length / sizeof(std::int16_t);
    samples->size -= samples->size % std::size_t(channels_);
    cache.owner = serial_;
    cache.data = samples;
    return samples;
}

// A copy played `pitch` times faster, by linear interpolation between neighbouring frames.
std::shared_ptr<const SdlAudioDevice::Samples> SdlAudioDevice::Resample(const Samples& source, float pitch) const {
    // Needs at least one input frame, or `inFrames - 1` would wrap; Play sends only sources of two
    // frames or more. The copy is not cached, so each pitched play makes its own.
    const std::size_t frameSamples = std::size_t(channels_);
    const std::size_t inFrames = source.size / frameSamples;
    // Pitch 2 turns 1000 frames into 500, and pitch 0.5 turns them into 2000.
    const std::size_t outFrames = std::max<std::size_t>(1, std::size_t(double(inFrames) / pitch));
    auto out = std::make_shared<Samples>();
    out->data = static_cast<std::int16_t*>(SDL_malloc(outFrames * frameSamples * sizeof(std::int16_t)));
    out->release = SDL_free;
    if (!out->data) return nullptr;
    out->size = outFrames * frameSamples;
    const std::int16_t* in = source.data;
    for (std::size_t f = 0; f < outFrames; ++f) {
        // At pitch 1.5, output frame 3 reads position 4.5, halfway between input frames 4 and 5.
        // Past the last input frame both indexes stop there, so the end repeats that frame.
        const double at = double(f) * pitch;
        const std::size_t i0 = std::min(inFrames - 1, std::size_t(at));
        const std::size_t i1 = std::min(inFrames - 1, i0 + 1);
        const double t = std::min(1.0, at - double(i0));
        for (std::size_t c = 0; c < frameSamples; ++c) {
            const double a = in[i0 * frameSamples + c];
            const double b = in[i1 * frameSamples + c];
            out->data[f * frameSamples + c] = std::int16_t(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

// Call with lock_ held, and use the pointer only while it is: Play and Stop change the list it
// points into.
SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice) {
    if (voice == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice) const {
    return const_cast<SdlAudioDevice*>(this)->Find(voice);
}

IAudioDevice::VoiceId SdlAudioDevice::Play(const AudioClip& clip, bool loop, float pitch, float volume) {
    Voice voice;
    // A pitch within 0.001 of 1 counts as 1, and so does zero or below. A real pitch rules out
    // streaming, as the resampling needs all samples in memory.
    const bool pitched = std::fabs(pitch - 1.0f) > 0.001f && pitch > 0;
    if (pitched || !OpenStream(clip, voice)) {
        std::shared_ptr<const Samples> samples = Decode(clip);
        if (!samples || samples->size == 0) return 0;
        // With fewer than two frames there is nothing to interpolate between, so such a clip plays
        // at its own speed.
        if (pitched && samples->size >= 2 * std::size_t(channels_)) samples = Resample(*samples, pitch);
        if (!samples) return 0;
        voice.samples = std::move(samples);
    }
    voice.id = next_++;
    voice.loop = loop;
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    // Locked only now, so that the file access, decoding and resampling above do not hold up the
    // audio thread.
    std::lock_guard guard(lock_);
    // Voices that ended are forgotten here, on the main thread, which alone lets go of samples.
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void SdlAudioDevice::Stop(VoiceId voice) {
    std::lock_guard guard(lock_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SdlAudioDevice::Pause(VoiceId voice) {
    std::lock_guard guard(lock_);
    // The mixer passes over a paused voice entirely, so its position stands still, unlike that of
    // a voice at volume 0.
    if (Voice* v = Find(voice)) v->paused = true;
}

void SdlAudioDevice::Resume(VoiceId voice) {
    std::lock_guard guard(lock_);
    if (Voice* v = Find(voice)) v->paused = false;
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    std::lock_guard guard(lock_);
    if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    std::lock_guard guard(lock_);
    const Voice* v = Find(voice);
    // An ended voice stays in the list until the next Play or its Stop, so being found is not
    // enough.
    return v && !v->ended && !v->paused;
}

bool SdlAudioDevice::IsPaused(VoiceId voice) const {
    std::lock_guard guard(lock_);
    const Voice* v = Find(voice);
    // A voice that has ended counts as neither paused nor playing.
    return v && !v->ended && v->paused;
}

}  // namespace Engine
