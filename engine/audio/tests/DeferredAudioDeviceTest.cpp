#include "engine/audio/DeferredAudioDevice.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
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

}  // namespace
