/*
 * Tests for audio sources playing through an audio system onto a device that makes no sound. The
 * fixture steps the system by hand and looks at the device's voices, so the tests see the position
 * and volume that were really handed down. Volume runs from the source through its mixer group's
 * gain to the voice. Some tests end the system before the source, and the last one lets the frame
 * loop do the stepping.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testsupport/AudioTestSupport.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;

namespace {

// The Silent snapshot goes to the -80 dB floor, so a transition to it passes -40 dB halfway.
// Master is exposed too, for changing a parent's volume.
constexpr const char* kMixer = R"({
  "groups": [ {"name": "Master"}, {"name": "BGM", "parent": "Master"}, {"name": "SFX", "parent": "Master"} ],
  "exposed": { "BGMVolume": "BGM", "SFXVolume": "SFX", "MasterVolume": "Master" },
  "snapshots": [ {"name": "Snapshot", "volumes": {"BGM": 0}}, {"name": "Silent", "volumes": {"BGM": -80}} ]
})";

// An audio system on the null device, stepped by hand.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto device = std::make_unique<NullAudioDevice>();
        // The pointer is taken before the device is moved into the system, which owns it from then
        // on.
        null = device.get();
        system = std::make_unique<AudioSystem>(std::move(device));
    }
    // Splits the time into equal steps and passes it as both scaled and unscaled time, as if the
    // game ran at normal speed.
    void Advance(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) system->Update(seconds / frames, seconds / frames);
    }
    // Null unless exactly one voice exists, so a restart that left the old voice behind is caught.
    // The device finds voices by id, so the low ids are tried in turn.
    const NullAudioDevice::Voice* OnlyVoice() const {
        if (null->VoiceCount() != 1) return nullptr;
        for (IAudioDevice::VoiceId id = 1; id < 1000; ++id)
            if (auto* v = null->Find(id)) return v;
        return nullptr;
    }

    // Not owned, and dangling once a test resets the system; such tests must not use it
    // afterwards.
    NullAudioDevice* null = nullptr;
    std::unique_ptr<AudioSystem> system;
};

}  // namespace

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLengthOverPitch) {
    struct Case {
        float pitch;
        double endsAfter;
    };
    // The clip lasts 0.5 / pitch seconds. Pitch 10 is expected to end after 0.5 / 3, so pitch is
    // limited to 3.
    for (const Case c : {Case{1.0f, 0.5}, Case{2.0f, 0.25}, Case{0.5f, 1.0}, Case{10.0f, 0.5 / 3.0}}) {
        AudioSource source;
        source.SetClip(AudioTest::SquareClip(0.5));
        source.SetPitch(c.pitch);
        source.Play();
        ASSERT_TRUE(source.isPlaying()) << c.pitch;
        // Stops at 95% of the expected time, then goes on to 105%. For pitch 2 that is 0.2375 and
        // 0.2625 seconds around an end at 0.25.
        Advance(c.endsAfter * 0.95);
        EXPECT_TRUE(source.isPlaying()) << c.pitch;
        Advance(c.endsAfter * 0.1);
        EXPECT_FALSE(source.isPlaying()) << c.pitch;
        EXPECT_EQ(system->SourceCount(), 0) << "an ended source is let go";
    }
}

TEST_F(AudioSourceTest, LoopPauseRestartAndStop) {
    AudioSource source;
    source.SetClip(AudioTest::SquareClip(0.2));
    source.SetLoop(true);
    source.Play();
    // Five times the clip's length, in steps of half a clip, so the loop has to wrap repeatedly.
    Advance(1.0, 10);
    EXPECT_TRUE(source.isPlaying());

    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    Advance(1.0);
    EXPECT_TRUE(source.isPaused()) << "a paused source is kept";
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());

    source.Play();  // restart: one voice, from the start
    ASSERT_NE(OnlyVoice(), nullptr);
    // The second of looping before would have left another position if the old voice had just gone
    // on.
    EXPECT_DOUBLE_EQ(OnlyVoice()->position, 0.0);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(null->VoiceCount(), 0);
    source.Stop();  // twice is harmless
}

TEST_F(AudioSourceTest, VolumeFollowsGroupChainParametersAndSnapshots) {
    auto mixer = AudioMixer::Parse("Master", kMixer);
    ASSERT_NE(mixer, nullptr);
    system->AddMixer(mixer);
    AudioSource music;
    // Long enough not to end during the roughly one second this test advances.
    music.SetClip(AudioTest::SquareClip(5.0));
    music.SetOutputAudioMixerGroup(mixer->FindMatchingGroups("BGM").at(0));
    music.SetVolume(0.5f);
    music.Play();
    ASSERT_NE(OnlyVoice(), nullptr);
    EXPECT_FLOAT_EQ(OnlyVoice()->volume, 0.5f);

    mixer->SetFloat("MasterVolume", -6.0206f);  // a parent's change reaches the child's sources
    // A mixer change is checked on the voice after an update of the system: 0.5 x 0.5 = 0.25.
    Advance(0.01);
    EXPECT_NEAR(OnlyVoice()->volume, 0.25f, 1e-4);

    mixer->ClearFloat("MasterVolume");
    mixer->FindSnapshot("Silent")->TransitionTo(1.0f);
    Advance(0.5);
    // Halfway to -80 dB is -40 dB, a gain of 0.01, so the voice gets 0.5 x 0.01 = 0.005.
    EXPECT_NEAR(OnlyVoice()->volume, 0.5f * AudioMixerGroup::DecibelsToLinear(-40), 1e-5);
    Advance(0.5);
    EXPECT_FLOAT_EQ(OnlyVoice()->volume, 0.0f);

    mixer->SetFloat("BGMVolume", 0.1f);  // above 0 dB: the device never gets more than full volume
    // Setting the source's volume reaches the voice without an update. 0.1 dB is a gain of about
    // 1.012, which is cut to 1.
    music.SetVolume(1.0f);
    EXPECT_FLOAT_EQ(OnlyVoice()->volume, 1.0f);
    music.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);
}

TEST_F(AudioSourceTest, MixerUpdateModeChoosesScaledOrUnscaledTime) {
    for (auto mode : {AudioMixerUpdateMode::Normal, AudioMixerUpdateMode::UnscaledTime}) {
        auto mixer = AudioMixer::Parse("Master", kMixer);
        mixer->SetUpdateMode(mode);
        system->AddMixer(mixer);
        mixer->FindSnapshot("Silent")->TransitionTo(1.0f);
        system->Update(0.0, 0.5);  // the game is paused (time scale 0); real time goes on
        // No scaled time passed, so Normal stays at 0 dB; half of the one-second transition passed
        // in real time, which gives -40.
        const float expected = mode == AudioMixerUpdateMode::Normal ? 0.0f : -40.0f;
        EXPECT_FLOAT_EQ(mixer->FindMatchingGroups("BGM").at(0)->volumeDb(), expected);
    }
}

TEST_F(AudioSourceTest, PlayNeedsClipAndSystem) {
    Engine::Testing::LogCapture log;
    AudioSource source;
    source.Play();
    EXPECT_TRUE(log.Contains(LogType::Warning, "without a clip"));
    source.SetClip(AudioTest::SquareClip(0.5, "pop"));
    // The source now has a clip, so the missing system is the only reason left for Play to fail.
    system.reset();
    source.Play();
    EXPECT_TRUE(log.Contains(LogType::Warning, "no audio system to play pop"));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SystemEndingFirstLeavesSourcesSilentNotDangling) {
    AudioSource source;
    source.SetClip(AudioTest::SquareClip(0.5));
    source.Play();
    system.reset();
    EXPECT_FALSE(source.isPlaying());
    // Neither call may reach for the voice or device that went with the system.
    source.SetVolume(0.3f);
    source.Stop();
}

TEST_F(AudioSourceTest, ChangingTheClipStops) {
    AudioSource source;
    source.SetClip(AudioTest::SquareClip(0.5, "a"));
    source.Play();
    source.SetClip(AudioTest::SquareClip(0.5, "b"));
    // The new clip does not start by itself; the old voice is gone and Play has to be called
    // again.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(null->VoiceCount(), 0);
}

// On a game object under the frame loop: the loop drives the system, destroying the object
// stops its sound.
TEST_F(AudioSourceTest, FrameLoopDrivesSystemAndDestroyStops) {
    // A local, so it is destroyed before the fixture's system that is attached to it.
    Runtime runtime;
    system->AttachTo(runtime);
    auto* object = GameObject::Create("Player");
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(AudioTest::SquareClip(0.5));
    source->Play();
    // Only the runtime is stepped here. Two steps of 0.3 pass the clip's 0.5 seconds, with the end
    // falling in the second.
    runtime.Step(0.3);
    EXPECT_TRUE(source->isPlaying());
    runtime.Step(0.3);
    EXPECT_FALSE(source->isPlaying());

    // A looping voice does not run out, so its absence below can only come from destroying the
    // object.
    source->SetLoop(true);
    source->Play();
    Destroy(object);
    runtime.Step(0.01);
    EXPECT_EQ(null->VoiceCount(), 0);
    EXPECT_EQ(system->SourceCount(), 0);
}
