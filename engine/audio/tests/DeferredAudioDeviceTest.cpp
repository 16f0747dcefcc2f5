#include "engine/audio/DeferredAudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/testsupport/AudioTestSupport.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;

namespace {

// A deferred device whose open waits until the test lets it end, with a null device (which
// keeps each voice's state) as the output that arrives, or none.
class DeferredAudioDeviceTest : public ::testing::Test {
protected:
    std::unique_ptr<DeferredAudioDevice> Make(bool withOutput = true) {
        auto output = std::make_unique<NullAudioDevice>();
        arrived = output.get();
        if (!withOutput) output.reset(), arrived = nullptr;
        return std::make_unique<DeferredAudioDevice>(
            [gate = gate.get_future().share(),
             output = std::shared_ptr<NullAudioDevice>(output.release())]() mutable -> std::unique_ptr<IAudioDevice> {
                gate.wait();
                if (!output) return nullptr;
                // Handed over whole: the shared holder lets go of it.
                return std::unique_ptr<IAudioDevice>(new NullAudioDeviceHandle(std::move(output)));
            });
    }
    // Ends the open and steps frames until the device took it in, as the frame loop does.
    void Arrive(DeferredAudioDevice& device) {
        gate.set_value();
        while (!device.Settled()) {
            device.Advance(0);
            std::this_thread::yield();
        }
    }
    // Forwards to a shared null device, so the test keeps looking at it once the deferred one owns it.
    class NullAudioDeviceHandle : public IAudioDevice {
    public:
        explicit NullAudioDeviceHandle(std::shared_ptr<NullAudioDevice> d) : d_(std::move(d)) {}
        VoiceId Play(const AudioClip& c, bool l, float p, float v) override { return d_->Play(c, l, p, v); }
        void Stop(VoiceId v) override { d_->Stop(v); }
        void Pause(VoiceId v) override { d_->Pause(v); }
        void Resume(VoiceId v) override { d_->Resume(v); }
        void SetVolume(VoiceId v, float x) override { d_->SetVolume(v, x); }
        bool IsPlaying(VoiceId v) const override { return d_->IsPlaying(v); }
        bool IsPaused(VoiceId v) const override { return d_->IsPaused(v); }
        bool SupportsPitch() const override { return true; }
        void Advance(double s) override { d_->Advance(s); }

    private:
        std::shared_ptr<NullAudioDevice> d_;
    };

    std::promise<void> gate;
    NullAudioDevice* arrived = nullptr;
    std::shared_ptr<AudioClip> music = AudioTest::SquareClip(2.0, "music");
    std::shared_ptr<AudioClip> click = AudioTest::SquareClip(0.25, "click");
    Testing::LogCapture log_;
};

// Before the output arrives every voice plays silently on the clock; when it arrives the loops
// still going move to it with their volume and pause, under the same ids, and a one-shot asked
// for before stays silent to its end; what plays after sounds on the output.
TEST_F(DeferredAudioDeviceTest, LoopsMoveToTheOutputWhenItArrivesAndOneShotsBeforeItStaySilent) {
    auto device = Make();
    const auto theme = device->Play(*music, true, 1.0f, 0.5f);
    const auto ambience = device->Play(*music, true, 1.0f, 1.0f);
    const auto stopped = device->Play(*music, true, 1.0f, 1.0f);
    const auto early = device->Play(*click, false, 1.0f, 1.0f);
    const auto ended = device->Play(*click, false, 1.0f, 1.0f);
    for (auto id : {theme, ambience, stopped, early, ended}) EXPECT_NE(id, 0u);
    device->Pause(ambience);
    device->SetVolume(theme, 0.25f);
    device->Stop(stopped);
    device->Advance(0.3);  // `ended` runs out; the open is still waiting
    EXPECT_FALSE(device->IsPlaying(ended));
    device->Stop(ended);
    EXPECT_TRUE(device->IsPlaying(theme));
    EXPECT_TRUE(device->IsPaused(ambience));
    EXPECT_FALSE(device->IsPlaying(stopped));
    EXPECT_EQ(device->Device(), nullptr);

    const auto justBefore = device->Play(*click, false, 1.0f, 1.0f);
    Arrive(*device);
    ASSERT_NE(device->Device(), nullptr);
    EXPECT_EQ(arrived->VoiceCount(), 2) << "the two loops, nothing else";
    EXPECT_TRUE(device->IsPlaying(theme));
    EXPECT_TRUE(device->IsPaused(ambience));
    EXPECT_TRUE(device->IsPlaying(justBefore)) << "a one-shot plays silently to its end";
    const NullAudioDevice::Voice* themeVoice = nullptr;
    const NullAudioDevice::Voice* ambienceVoice = nullptr;
    for (IAudioDevice::VoiceId id = 1; id < 10; ++id)
        if (const auto* v = arrived->Find(id)) (v->paused ? ambienceVoice : themeVoice) = v;
    ASSERT_TRUE(themeVoice && ambienceVoice);
    EXPECT_FLOAT_EQ(themeVoice->volume, 0.25f);
    EXPECT_TRUE(themeVoice->loop);
    EXPECT_DOUBLE_EQ(themeVoice->position, 0.0) << "from its start";

    // The ids go on steering the moved voices; new plays sound on the output.
    device->Resume(ambience);
    EXPECT_FALSE(ambienceVoice->paused);
    device->Stop(theme);
    EXPECT_FALSE(device->IsPlaying(theme));
    const auto late = device->Play(*click, false, 1.0f, 0.75f);
    EXPECT_EQ(arrived->VoiceCount(), 2);
    device->Advance(0.3);
    EXPECT_FALSE(device->IsPlaying(late));
    EXPECT_FALSE(device->IsPlaying(justBefore));
    EXPECT_TRUE(device->IsPlaying(ambience));
}

// An output that cannot be opened leaves the game silent, its voices on the clock, and says so once.
TEST_F(DeferredAudioDeviceTest, WithoutAnOutputEveryVoicePlaysSilentlyOnTheClock) {
    auto device = Make(false);
    const auto loop = device->Play(*music, true, 1.0f, 1.0f);
    Arrive(*device);
    EXPECT_EQ(device->Device(), nullptr);
    EXPECT_EQ(log_.Count(LogType::Warning, "plays silently"), 1);
    const auto shot = device->Play(*click, false, 1.0f, 1.0f);
    EXPECT_TRUE(device->IsPlaying(loop));
    EXPECT_TRUE(device->IsPlaying(shot));
    device->Advance(0.3);
    EXPECT_TRUE(device->IsPlaying(loop));
    EXPECT_FALSE(device->IsPlaying(shot));
    device->Advance(0.3);
    EXPECT_EQ(log_.Count(LogType::Warning, "plays silently"), 1);
}

// The audio system and its sources work on the deferred device as on any other: a source's
// music started before the output arrives is heard once it has; a clip let go of is not played.
TEST_F(DeferredAudioDeviceTest, ASourcesMusicStartedBeforeTheOutputIsHeardOnceItArrives) {
    auto owned = Make();
    DeferredAudioDevice* device = owned.get();
    AudioSystem system(std::move(owned));
    AudioSource source;
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    auto gone = AudioTest::SquareClip(2.0, "gone");
    const auto orphan = device->Play(*gone, true, 1.0f, 1.0f);
    gone.reset();
    Arrive(*device);
    system.Update(0, 0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(arrived->VoiceCount(), 1) << "the source's loop only";
    EXPECT_TRUE(device->IsPlaying(orphan)) << "silently, on the clock";
    source.Stop();
    EXPECT_EQ(arrived->VoiceCount(), 0);
}

// The device closes cleanly while its open still runs: it waits for the open, then lets go of it.
TEST_F(DeferredAudioDeviceTest, ClosingWhileTheOpenRunsWaitsForIt) {
    auto device = Make();
    device->Play(*music, true, 1.0f, 1.0f);
    std::thread release([this] { gate.set_value(); });
    device.reset();
    release.join();
}

// An output that opens as often as asked, each open waiting for the test to let it through, and
// that counts its opens and closes; `noOutput` makes the next opens find none.
class QuietOutputTest : public ::testing::Test {
protected:
    struct Output : NullAudioDevice {
        explicit Output(std::atomic<int>& closes) : closes_(closes) {}
        ~Output() override { ++closes_; }
        std::atomic<int>& closes_;
    };
    std::unique_ptr<DeferredAudioDevice> Make() {
        return std::make_unique<DeferredAudioDevice>([this]() -> std::unique_ptr<IAudioDevice> {
            leave.acquire();
            if (noOutput) return nullptr;
            ++opens;
            auto output = std::make_unique<Output>(closes);
            last = output.get();
            return output;
        });
    }
    // Lets the open under way end and steps frames until the device took it in.
    void Arrive(DeferredAudioDevice& device) {
        leave.release();
        while (!device.Settled()) {
            device.Advance(0);
            std::this_thread::yield();
        }
    }
    // `seconds` of the resting frame loop's ticks.
    static void Run(DeferredAudioDevice& device, double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.25) device.Advance(0.25);
    }
    // An open device whose voices went quiet long enough: closed.
    void Close(DeferredAudioDevice& device) {
        Run(device, DeferredAudioDevice::kQuietSeconds + 0.25);
        ASSERT_EQ(device.Device(), nullptr);
        ASSERT_TRUE(device.Settled());
    }

    std::counting_semaphore<16> leave{0};
    std::atomic<int> opens{0}, closes{0};
    std::atomic<bool> noOutput{false};
    Output* last = nullptr;
    std::shared_ptr<AudioClip> music = AudioTest::SquareClip(2.0, "music");
    std::shared_ptr<AudioClip> click = AudioTest::SquareClip(0.25, "click");
    Testing::LogCapture log_;
};

// The output closes once nothing has been audible for the quiet while, and only then; the voices
// it held go on silently as they were.
TEST_F(QuietOutputTest, TheOutputClosesOnceNothingIsAudibleForAWhile) {
    struct Case {
        std::string what;
        std::function<IAudioDevice::VoiceId(DeferredAudioDevice&, AudioClip& music)> start;
        bool openAfterTheQuietWhile;  // kQuietSeconds + 0.25 s after the output arrived
        bool openLater;               // 2.5 s after that
    };
    const std::vector<Case> cases = {
        {"nothing plays", [](DeferredAudioDevice&, AudioClip&) { return IAudioDevice::VoiceId(0); }, false, false},
        {"music at volume 0", [](DeferredAudioDevice& d, AudioClip& m) { return d.Play(m, true, 1.0f, 0.0f); }, false,
         false},
        {"a paused loop",
         [](DeferredAudioDevice& d, AudioClip& m) {
             const auto id = d.Play(m, true, 1.0f, 1.0f);
             d.Pause(id);
             return id;
         },
         false, false},
        {"music that sounds", [](DeferredAudioDevice& d, AudioClip& m) { return d.Play(m, true, 1.0f, 0.5f); }, true,
         true},
        {"a 2 s sound, then nothing", [](DeferredAudioDevice& d, AudioClip& m) { return d.Play(m, false, 1.0f, 1.0f); },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opens = 0, closes = 0;
        {
            auto device = Make();
            Arrive(*device);
            ASSERT_NE(device->Device(), nullptr);
            const auto voice = c.start(*device, *music);
            const bool playing = voice && device->IsPlaying(voice), paused = voice && device->IsPaused(voice);
            Run(*device, DeferredAudioDevice::kQuietSeconds - 0.25);
            EXPECT_NE(device->Device(), nullptr) << "not quiet long enough yet";
            Run(*device, 0.5);
            EXPECT_EQ(device->Device() != nullptr, c.openAfterTheQuietWhile);
            if (!c.openAfterTheQuietWhile) {
                EXPECT_TRUE(device->Settled()) << "closing opens nothing";
                EXPECT_EQ(device->IsPlaying(voice), playing) << "the voice goes on silently";
                EXPECT_EQ(device->IsPaused(voice), paused);
            }
            Run(*device, 2.5);
            EXPECT_EQ(device->Device() != nullptr, c.openLater);
        }
        EXPECT_EQ(opens.load(), 1);
        EXPECT_EQ(closes.load(), 1) << "closed once, on its worker or with the device";
    }
}

// A sound asked for while the output is closed opens it again; it waits for it, its clock held,
// and sounds whole from its start when it is there, with the muted music it held before.
TEST_F(QuietOutputTest, ASoundAskedForWhileClosedIsHeardOnceTheOutputReopens) {
    auto device = Make();
    Arrive(*device);
    const auto theme = device->Play(*music, true, 1.0f, 0.0f);
    Close(*device);

    const auto tap = device->Play(*click, false, 1.0f, 0.8f);
    EXPECT_FALSE(device->Settled()) << "reopening";
    Run(*device, 1.0);  // a slow open: far longer than the sound
    EXPECT_TRUE(device->IsPlaying(tap)) << "waiting for the output, not played out silently";
    Arrive(*device);
    ASSERT_NE(device->Device(), nullptr);
    EXPECT_EQ(opens.load(), 2);
    EXPECT_EQ(closes.load(), 1) << "the reopening came after the close";
    ASSERT_EQ(last->VoiceCount(), 2) << "the sound and the muted music";
    int loops = 0;
    for (IAudioDevice::VoiceId id = 1; id < 10; ++id)
        if (const auto* v = last->Find(id)) {
            EXPECT_DOUBLE_EQ(v->position, 0.0) << "from its start";
            EXPECT_FLOAT_EQ(v->volume, v->loop ? 0.0f : 0.8f);
            loops += v->loop;
        }
    EXPECT_EQ(loops, 1);
    device->Advance(0.2);
    EXPECT_TRUE(device->IsPlaying(tap));
    device->Advance(0.1);
    EXPECT_FALSE(device->IsPlaying(tap)) << "played for its length on the output";
    EXPECT_TRUE(device->IsPlaying(theme));
    Close(*device);
    EXPECT_TRUE(device->IsPlaying(theme));
}

// What opens a closed output again: something that becomes audible, and nothing else.
TEST_F(QuietOutputTest, OnlyWhatBecomesAudibleOpensAClosedOutput) {
    struct Case {
        std::string what;
        std::function<void(DeferredAudioDevice&, IAudioDevice::VoiceId muted, IAudioDevice::VoiceId paused,
                           AudioClip& click)>
            act;
        bool reopens;
    };
    using Id = IAudioDevice::VoiceId;
    const std::vector<Case> cases = {
        {"a sound", [](DeferredAudioDevice& d, Id, Id, AudioClip& c) { d.Play(c, false, 1.0f, 1.0f); }, true},
        {"a sound at volume 0", [](DeferredAudioDevice& d, Id, Id, AudioClip& c) { d.Play(c, false, 1.0f, 0.0f); },
         false},
        {"the muted music turned up", [](DeferredAudioDevice& d, Id m, Id, AudioClip&) { d.SetVolume(m, 0.5f); }, true},
        {"the muted music set to 0 again", [](DeferredAudioDevice& d, Id m, Id, AudioClip&) { d.SetVolume(m, 0.0f); },
         false},
        {"a paused loop resumed", [](DeferredAudioDevice& d, Id, Id p, AudioClip&) { d.Resume(p); }, true},
        {"a paused loop turned up", [](DeferredAudioDevice& d, Id, Id p, AudioClip&) { d.SetVolume(p, 0.7f); }, false},
        {"the muted music paused and resumed",
         [](DeferredAudioDevice& d, Id m, Id, AudioClip&) {
             d.Pause(m);
             d.Resume(m);
         },
         false},
        {"the muted music stopped", [](DeferredAudioDevice& d, Id m, Id, AudioClip&) { d.Stop(m); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = Make();
        Arrive(*device);
        const auto muted = device->Play(*music, true, 1.0f, 0.0f);
        const auto paused = device->Play(*music, true, 1.0f, 1.0f);
        device->Pause(paused);
        Close(*device);
        c.act(*device, muted, paused, *click);
        EXPECT_EQ(!device->Settled(), c.reopens);
        if (c.reopens) {
            Arrive(*device);
            EXPECT_NE(device->Device(), nullptr);
        }
        Run(*device, 1.0);
        EXPECT_EQ(device->Device() != nullptr, c.reopens);
    }
}

// A reopening that finds no output leaves the game silent for good: what waited for it plays out
// on the clock, and no later sound tries again.
TEST_F(QuietOutputTest, AReopeningWithoutAnOutputPlaysOnSilently) {
    auto device = Make();
    Arrive(*device);
    Close(*device);
    noOutput = true;
    const auto tap = device->Play(*click, false, 1.0f, 1.0f);
    Arrive(*device);
    EXPECT_EQ(device->Device(), nullptr);
    EXPECT_EQ(log_.Count(LogType::Warning, "plays silently"), 1);
    EXPECT_TRUE(device->IsPlaying(tap));
    Run(*device, 0.5);
    EXPECT_FALSE(device->IsPlaying(tap)) << "on the clock again";
    device->Play(*click, false, 1.0f, 1.0f);
    EXPECT_TRUE(device->Settled()) << "no further open";
}

}  // namespace
