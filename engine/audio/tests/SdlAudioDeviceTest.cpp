#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeferredAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/testsupport/AudioTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

using namespace Engine;

namespace {

// What the device really outputs, read on the audio thread after mixing.
struct Capture {
    std::atomic<int> peak{0};
    std::atomic<long> soundingFrames{0};  // frames with any non-zero sample
    // Reset leaves this and the frame counter running, so a target such as callbacks + 2 stays
    // valid across a reset.
    std::atomic<long> callbacks{0};
    std::atomic<long> frame{0};  // frames mixed so far
    // -1 until a non-zero frame is seen; SoundingSpan() then reports 0.
    std::atomic<long> firstSounding{-1};
    std::atomic<long> lastSounding{-1};
    // A plain int, because it is set before the tap is installed and only read afterwards.
    int channels = 2;
    std::mutex lock;  // Reset must not interleave with a callback's update

    // From the first sounding frame to the last, inclusive.
    long SoundingSpan() const { return firstSounding < 0 ? 0 : lastSounding - firstSounding + 1; }

    // Static with an untyped self pointer, so it can be handed over as a plain callback.
    static void PostMix(void* self, Uint8* stream, int length) {
        auto& c = *static_cast<Capture*>(self);
        std::lock_guard guard(c.lock);
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        // The length is in bytes and a sample takes two: 4096 bytes are 2048 samples, or 1024
        // stereo frames.
        const int samples = length / 2;
        int peak = c.peak.load();
        long sounding = 0;
        for (int f = 0; f + c.channels <= samples; f += c.channels) {
            bool any = false;
            for (int ch = 0; ch < c.channels; ++ch) {
                // As an int, the magnitude of -32768 is 32768, which a 16-bit sample could not
                // hold.
                const int v = std::abs(int(s[f + ch]));
                peak = std::max(peak, v);
                any = any || v != 0;
            }
            sounding += any;
            // Silent frames are numbered too, so a gap inside a sound counts towards the span but
            // not towards soundingFrames.
            const long at = c.frame++;
            if (any) {
                if (c.firstSounding < 0) c.firstSounding = at;
                c.lastSounding = at;
            }
        }
        c.peak = peak;
        c.soundingFrames += sounding;
        // Raised last, so a thread that sees the new count also sees this buffer's peak and
        // frames.
        ++c.callbacks;
    }
    void Reset() {
        std::lock_guard guard(lock);
        peak = 0;
        soundingFrames = 0;
        firstSounding = -1;
        lastSounding = -1;
    }
};

// Polls with a 1 ms sleep between tries. The limit counts sleeps, not clock time, so the real wait
// can be longer; the last check catches a condition met during the final sleep.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 3000) {
    for (int waited = 0; waited < milliseconds; ++waited) {
        if (condition()) return true;
        SDL_Delay(1);
    }
    return condition();
}

// The disk driver writes the mix to a file faster than real time, so whole clips play in
// milliseconds.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a value already in the environment, so another driver can be chosen
        // from outside.
        setenv("SDL_AUDIODRIVER", "disk", 0);
        setenv("SDL_DISKAUDIODELAY", "0", 0);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    }
    void SetUp() override {
        auto device = SdlAudioDevice::Open(48000, 2);
        ASSERT_NE(device, nullptr);
        // Taken before the device moves into the AudioSystem; it owns nothing and is valid only
        // while system lives.
        sdl = device.get();
        capture.channels = sdl->outputChannels();
        // Expected lengths in the tests, such as 4800 frames for 0.1 s, rely on this rate.
        ASSERT_EQ(sdl->frequency(), 48000);
        system = std::make_unique<AudioSystem>(std::move(device));
        sdl->SetOutputTap(&Capture::PostMix, &capture);
    }
    void TearDown() override {
        // The tap goes before the device does. When SetUp failed early there is no system, and sdl
        // must not be used.
        if (system) sdl->SetOutputTap(nullptr, nullptr);
        system.reset();
    }
    void WaitForEnd(AudioSource& source) {
        ASSERT_TRUE(WaitFor([&] { return !source.isPlaying(); }));
        const long after = capture.callbacks + 2;  // let the last buffers go through the tap
        ASSERT_TRUE(WaitFor([&] { return capture.callbacks >= after; }));
    }

    // Declared before system and so destroyed after it: the tap's target outlives the system.
    Capture capture;
    SdlAudioDevice* sdl = nullptr;
    std::unique_ptr<AudioSystem> system;
};

}  // namespace

TEST_F(SdlAudioDeviceTest, OutputLevelIsSourceVolumeTimesGroupGain) {
    // -6.0206 dB is a gain of 0.5, so the routed case gives 16000 * 0.5 (source) * 0.5 (group) =
    // 4000.
    auto mixer = AudioMixer::Parse(
        "Master", R"({"groups":[{"name":"Master"},{"name":"SFX","parent":"Master","volume":-6.0206}]})");
    struct Case {
        float volume;
        bool routed;
        int peak;
    };
    for (const Case c : {Case{1.0f, false, 16000}, Case{0.5f, true, 4000}, Case{0.0f, false, 0}}) {
        capture.Reset();
        AudioSource source;
        source.SetClip(AudioTest::SquareClip(0.05));
        source.SetVolume(c.volume);
        if (c.routed) source.SetOutputAudioMixerGroup(mixer->FindMatchingGroups("SFX").at(0));
        source.Play();
        WaitForEnd(source);
        // One percent plus one: 161 for 16000, 41 for 4000, and 1 for the silent case, where a
        // percentage alone would allow nothing.
        EXPECT_NEAR(capture.peak.load(), c.peak, c.peak / 100 + 1) << c.volume;
    }
}

TEST_F(SdlAudioDeviceTest, PitchChangesHowLongTheClipSounds) {
    ASSERT_TRUE(sdl->SupportsPitch());
    struct Case {
        float pitch;
        long frames;
    };
    // 0.1 s is 4800 frames at 48 kHz; pitch 2 halves that and pitch 0.5 doubles it, while the peak
    // must stay the same.
    for (const Case c : {Case{1.0f, 4800}, Case{2.0f, 2400}, Case{0.5f, 9600}}) {
        capture.Reset();
        AudioSource source;
        source.SetClip(AudioTest::SquareClip(0.1));
        source.SetPitch(c.pitch);
        source.Play();
        WaitForEnd(source);
        EXPECT_NEAR(double(capture.SoundingSpan()), double(c.frames), c.frames * 0.01) << c.pitch;
        EXPECT_NEAR(capture.peak.load(), 16000, 200) << c.pitch;
    }
}

TEST_F(SdlAudioDeviceTest, ClipsOfAnyRateAndLayoutPlayForTheirLengthAtTheOutputRate) {
    struct Case {
        int rate;
        int channels;
    };
    // The game's own sounds are 44.1 kHz mono; the output here is 48 kHz stereo.
    for (const Case c : {Case{48000, 1}, Case{44100, 1}, Case{22050, 2}}) {
        capture.Reset();
        AudioSource source;
        source.SetClip(AudioClip::LoadFromMemory("square", AudioTest::SquareWav(0.1, c.rate, c.channels)));
        source.Play();
        WaitForEnd(source);
        // The expected length is the same for each case: 2205 frames at 22050 Hz also last 0.1 s,
        // which is 4800 output frames.
        EXPECT_NEAR(double(capture.SoundingSpan()), 4800.0, 4800 * 0.02) << c.rate << " Hz, " << c.channels;
        // Only a floor is checked, since rate conversion can smooth or overshoot the edges of a
        // square wave.
        EXPECT_GT(capture.peak.load(), 12000) << c.rate << " Hz, " << c.channels;
    }
}

TEST_F(SdlAudioDeviceTest, StopAndPauseSilenceALoop) {
    AudioSource source;
    source.SetClip(AudioTest::SquareClip(0.05));
    source.SetLoop(true);
    source.Play();
    // The clip is 2400 frames long, so more than 7200 sounding frames need a fourth pass.
    ASSERT_TRUE(WaitFor([&] { return capture.soundingFrames > 3 * 2400; })) << "a loop plays past its length";
    EXPECT_TRUE(source.isPlaying());

    // Lets two callbacks pass first, so that buffers mixed before the pause or stop are not
    // counted, then resets and looks for any sound in the following buffers.
    auto silentFor = [&](int buffers) {
        const long start = capture.callbacks + 2;
        EXPECT_TRUE(WaitFor([&] { return capture.callbacks >= start; }));
        capture.Reset();
        const long until = capture.callbacks + buffers;
        EXPECT_TRUE(WaitFor([&] { return capture.callbacks >= until; }));
        return capture.soundingFrames.load() == 0;
    };
    source.Pause();
    EXPECT_TRUE(source.isPaused());
    EXPECT_TRUE(silentFor(5));
    source.UnPause();
    // silentFor has just reset the counter, so any sound counted here comes from after UnPause.
    EXPECT_TRUE(WaitFor([&] { return capture.soundingFrames > 0; }));
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(silentFor(5));
}

TEST_F(SdlAudioDeviceTest, ManyOverlappingVoicesAllSound) {
    std::vector<std::unique_ptr<AudioSource>> sources;
    auto clip = AudioTest::SquareClip(5.0);
    for (int i = 0; i < 40; ++i) {
        sources.push_back(std::make_unique<AudioSource>());
        sources.back()->SetClip(clip);
        // Forty voices at about 160 each add up to 6400 at most, well inside the 16-bit range.
        sources.back()->SetVolume(0.01f);
        sources.back()->Play();
    }
    for (const auto& s : sources) EXPECT_TRUE(s->isPlaying());
    // Destroying the sources must also take them off the system's count.
    sources.clear();
    EXPECT_EQ(system->SourceCount(), 0);
}

// A long clip whose file holds samples in the output's format is read from the file as it plays:
// never decoded whole, it sounds for its length and loops like any other.
TEST_F(SdlAudioDeviceTest, ALongFileClipInTheOutputFormatIsReadAsItPlays) {
    Engine::Testing::TempDir dir;
    auto clip = AudioTest::SquareFileClip(dir / "bgm_main.wav", 2.5, sdl->frequency(), sdl->outputChannels());
    ASSERT_TRUE(clip && clip->pcmFile());

    capture.Reset();
    AudioSource source;
    source.SetClip(clip);
    source.Play();
    WaitForEnd(source);
    // 2.5 s is 120000 frames at 48 kHz, with 480 allowed either way.
    EXPECT_NEAR(double(capture.SoundingSpan()), 2.5 * sdl->frequency(), 0.01 * sdl->frequency());
    EXPECT_NEAR(capture.peak.load(), 16000, 200);
    EXPECT_EQ(clip->deviceCache().data, nullptr) << "decoded whole";

    capture.Reset();
    source.SetLoop(true);
    source.Play();
    // More than 240000 sounding frames is over two full lengths, so playback must have wrapped to
    // the start twice.
    ASSERT_TRUE(WaitFor([&] { return capture.soundingFrames > 2 * 2.5 * sdl->frequency(); })) << "loops past its end";
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

// A clip whose samples cannot be read plays nothing and says why; the device goes on.
TEST_F(SdlAudioDeviceTest, AClipThatCannotBeDecodedIsRefusedAndTheNextPlays) {
    Engine::Testing::TempDir dir;
    const auto file = dir / "snd_gone.wav";
    auto gone = AudioTest::SquareFileClip(file, 0.05);
    ASSERT_TRUE(gone);
    // The clip is created while the file exists, so the failure comes when it is played, not when
    // it is loaded.
    std::filesystem::remove(file);
    Engine::Testing::LogCapture log;
    EXPECT_EQ(sdl->Play(*gone, false, 1.0f, 1.0f), 0u);
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot decode snd_gone"));

    capture.Reset();
    AudioSource source;
    source.SetClip(AudioTest::SquareClip(0.05));
    source.Play();
    WaitForEnd(source);
    EXPECT_NEAR(capture.peak.load(), 16000, 200);
}

TEST_F(SdlAudioDeviceTest, OnlyOneDeviceAtATime) {
    Engine::Testing::LogCapture log;
    // SetUp already holds an open device, so this second Open must fail.
    EXPECT_EQ(SdlAudioDevice::Open(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "already open"));
}

// Clips are kept by libraries longer than any device: one decoded for a closed device is
// decoded again for the next and still plays.
TEST_F(SdlAudioDeviceTest, ClipOutlivesItsDeviceAndPlaysOnTheNext) {
    auto clip = AudioTest::SquareClip(0.05);
    {
        AudioSource source;
        source.SetClip(clip);
        source.Play();
        WaitForEnd(source);
    }
    // Run by hand to swap devices; the framework calls TearDown again at the end, for the second
    // one. The source above is already gone by then.
    TearDown();
    SetUp();
    // The same capture serves both devices; without this, the first one's peak could satisfy the
    // last check.
    capture.Reset();
    AudioSource source;
    source.SetClip(clip);
    source.Play();
    WaitForEnd(source);
    EXPECT_NEAR(capture.peak.load(), 16000, 200);
}

// A voice at volume 0 is not summed but keeps its place: a streamed clip muted for a while and
// turned up again ends when it would have unmuted, and what sounds meanwhile is the rest alone.
TEST_F(SdlAudioDeviceTest, AMutedVoiceKeepsItsPlace) {
    Engine::Testing::TempDir dir;
    auto music = AudioTest::SquareFileClip(dir / "bgm_long.wav", 6.0, sdl->frequency(), sdl->outputChannels());
    ASSERT_TRUE(music && music->pcmFile());
    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "read from its file" : "decoded");
        auto clip = streamed ? music : AudioTest::SquareClip(6.0);
        capture.Reset();
        AudioSource source;
        source.SetClip(clip);
        source.Play();
        ASSERT_TRUE(WaitFor([&] { return capture.soundingFrames > 0; }));
        source.SetVolume(0.0f);
        const long mutedAt = capture.frame;
        ASSERT_TRUE(WaitFor([&] { return capture.frame > mutedAt + 2 * sdl->frequency(); })) << "two seconds muted";
        source.SetVolume(1.0f);
        WaitForEnd(source);
        EXPECT_NEAR(double(capture.SoundingSpan()), 6.0 * sdl->frequency(), 0.05 * sdl->frequency())
            << "it ends on time";
        EXPECT_LT(double(capture.soundingFrames), 4.1 * sdl->frequency()) << "the muted seconds were not heard";
        EXPECT_NEAR(capture.peak.load(), 16000, 200);
    }
}

// The real output closed for quiet on its worker opens again for a sound, which then plays on it
// to its end; the muted music it held goes on.
TEST(SdlAudioOutputTest, ClosedForQuietItReopensForASound) {
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    // The output plays in real time here (a buffer of 1024 frames every 21 ms): without a delay
    // the disk output would play the click out before the test can see it playing.
    struct RealTime {
        std::string before;
        bool had = false;
        RealTime() {
            if (const char* value = std::getenv("SDL_DISKAUDIODELAY")) {
                before = value;
                had = true;
            }
            setenv("SDL_DISKAUDIODELAY", "21", 1);
        }
        ~RealTime() {
            if (had)
                setenv("SDL_DISKAUDIODELAY", before.c_str(), 1);
            else
                unsetenv("SDL_DISKAUDIODELAY");
        }
    } realTime;
    std::atomic<int> opens{0};
    DeferredAudioDevice device([&opens]() -> std::unique_ptr<IAudioDevice> {
        ++opens;
        return SdlAudioDevice::Open(48000, 2, 1024);
    });
    device.WaitForDevice();
    ASSERT_NE(device.Device(), nullptr);
    auto music = AudioTest::SquareClip(2.0, "music");
    auto click = AudioTest::SquareClip(1.0, "click");
    const auto theme = device.Play(*music, true, 1.0f, 0.0f);
    for (double t = 0; t <= DeferredAudioDevice::kQuietSeconds; t += 0.25) device.Advance(0.25);
    ASSERT_EQ(device.Device(), nullptr) << "closed";
    EXPECT_TRUE(device.IsPlaying(theme));

    const auto tap = device.Play(*click, false, 1.0f, 1.0f);
    device.WaitForDevice();
    ASSERT_NE(device.Device(), nullptr);
    EXPECT_EQ(opens.load(), 2);
    EXPECT_TRUE(device.IsPlaying(tap));
    EXPECT_TRUE(WaitFor([&] {
        device.Advance(0);
        return !device.IsPlaying(tap);
    })) << "it plays to its end on the output";
    EXPECT_TRUE(device.IsPlaying(theme));
}
