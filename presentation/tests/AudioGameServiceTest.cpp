/*
 * Checks that the music and effects switches reach the mixer, the stored preferences and the
 * reported properties, and that sounds play through the module. The fixture tests read the exposed
 * mixer parameters, where 0.1 dB stands for on and -80 dB for off. Services built in one test
 * share module, preferences and properties, which lets a second service play the part of a
 * restarted game. The last test builds its own runtime and audio device and measures the volume
 * that arrives at the source.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "presentation/audio/AudioGameProvider.h"
#include "presentation/audio/AudioGameService.h"
#include "presentation/audio/KVAudio.h"
#include "presentation/audio/KVAudioPlayer.h"
#include "presentation/tests/AudioTestFixture.h"

namespace {

using Quintara::Audio::AudioGameProvider;
using Quintara::Audio::AudioGameService;

// Both sounds use the same clip and differ in their group, so each switch has one sound of its
// own.
const char* kSounds = R"({"$type": "KVAudioConfig", "audioEntries": [
  {"soundName": "snd", "audioClips": ["beep"], "audioGroup": "SFX", "isLoop": true},
  {"soundName": "song", "audioClips": ["beep"], "audioGroup": "BGM", "isLoop": true}]})";

class AudioGameServiceTest : public AudioTesting::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The clip and both assets are written before the module is built and initialised, so that
        // it can find them.
        WriteClip("beep", 0.5);
        WriteAsset("Master", AudioTesting::kMixer);
        WriteAsset("Sounds", kSounds);
        module = std::make_shared<Quintara::Audio::KVAudio>(std::vector<std::filesystem::path>{Clips()});
        module->Initialize();
    }
    std::unique_ptr<AudioGameService> NewService() {
        return std::make_unique<AudioGameService>(module, prefs, properties);
    }
    float Db(const std::string& parameter) {
        // If the parameter is not exposed the expectation fails and 0 is returned, which equals
        // neither the on nor the off level.
        float db = 0;
        EXPECT_TRUE(module->Mixer()->GetFloat(parameter, db));
        return db;
    }

    std::shared_ptr<Quintara::Audio::KVAudio> module;
    std::shared_ptr<AudioTesting::MemoryPrefs> prefs = std::make_shared<AudioTesting::MemoryPrefs>();
    std::shared_ptr<AudioTesting::RecordingProperties> properties =
        std::make_shared<AudioTesting::RecordingProperties>();
};

TEST_F(AudioGameServiceTest, StoredSwitchesApplyAtCreationAndAgreeWithTheProvider) {
    struct Case {
        const char* name;
        // An empty value leaves the key out of the preferences altogether, which differs from a
        // stored 0.
        std::optional<int> music, effects;  // stored values; none: fresh install
        float bgmDb, sfxDb;
    };
    const std::vector<Case> cases = {
        {"fresh install", std::nullopt, std::nullopt, 0.1f, 0.1f},
        {"music off", 0, 1, -80.0f, 0.1f},
        {"effects off", 1, 0, 0.1f, -80.0f},
        {"both off", 0, 0, -80.0f, -80.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the rows of the case before. The mixer is not reset, so after "music off" the next
        // case passes only if creation also writes the on level.
        prefs->rows.clear();
        if (c.music) prefs->Set<int>(AudioGameService::QUINTARA_MUSIC_ENABLED, *c.music);
        if (c.effects) prefs->Set<int>(AudioGameService::QUINTARA_SOUNDFX_ENABLED, *c.effects);
        auto service = NewService();
        EXPECT_FLOAT_EQ(Db("BGMVolume"), c.bgmDb);
        EXPECT_FLOAT_EQ(Db("SFXVolume"), c.sfxDb);
        // The provider sees just the preferences, so it has to reach the same answer as the
        // service, also when nothing is stored.
        AudioGameProvider provider(prefs);
        EXPECT_EQ(provider.IsMusicEnabled(), service->BGMEnabled());
        EXPECT_EQ(provider.IsSoundFXEnabled(), service->SFXEnabled());
        // The on level of 0.1 is above zero and gives "1"; -80 gives "0".
        EXPECT_EQ(properties->values["music_state"], c.bgmDb > 0 ? "1" : "0");
        EXPECT_EQ(properties->values["sound_effect_state"], c.sfxDb > 0 ? "1" : "0");
    }
}

TEST_F(AudioGameServiceTest, SwitchingStoresTheSettingAndSurvivesARestart) {
    auto service = NewService();
    service->SetBGMEnabled(false);
    EXPECT_FLOAT_EQ(Db("BGMVolume"), -80.0f);
    EXPECT_EQ(prefs->rows[AudioGameService::QUINTARA_MUSIC_ENABLED], "0");
    EXPECT_EQ(properties->values["music_state"], "0");
    // Off and on again shows that the later write replaces the earlier one.
    service->SetSFXEnabled(false);
    service->SetSFXEnabled(true);
    EXPECT_EQ(prefs->rows[AudioGameService::QUINTARA_SOUNDFX_ENABLED], "1");

    // The value 0 is neither level, so the -80 read below must have been written by the new
    // service.
    module->Mixer()->SetFloat("BGMVolume", 0);  // as a fresh process would load it
    auto restarted = NewService();
    EXPECT_FALSE(restarted->BGMEnabled());
    EXPECT_FLOAT_EQ(Db("BGMVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Db("SFXVolume"), 0.1f);
}

TEST_F(AudioGameServiceTest, UnmuteRestoresExactlyTheStoredSwitches) {
    auto service = NewService();
    // One switch is off and the other on before muting, so an Unmute that simply turned everything
    // on would fail at the last check.
    service->SetSFXEnabled(false);
    service->Mute();
    EXPECT_FLOAT_EQ(Db("BGMVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Db("SFXVolume"), -80.0f);
    // The getters report the switches, not the mixer level, which is -80 for both groups at this
    // point.
    EXPECT_FALSE(service->SFXEnabled());
    EXPECT_TRUE(service->BGMEnabled());  // muting stores nothing
    service->Unmute();
    EXPECT_FLOAT_EQ(Db("BGMVolume"), 0.1f);
    EXPECT_FLOAT_EQ(Db("SFXVolume"), -80.0f);
}

TEST_F(AudioGameServiceTest, PlaysThroughTheModuleAndFindsMixerGroups) {
    auto service = NewService();
    auto handle = service->PlayAudio("snd", false);
    EXPECT_TRUE(handle->IsPlaying());
    // A second play of "snd" while the first is still running yields a handle that carries this
    // name instead of a playing one.
    EXPECT_EQ(service->PlayAudio("snd", false)->Name(), "Invalid handle");
    service->PauseAudio(handle);
    EXPECT_TRUE(handle->IsPaused());
    service->StopAudio(handle);
    EXPECT_TRUE(handle->IsStopped());

    service->PlayMusic("song");
    // Kept before the second play, because MusicAudioHandle then gives the new handle.
    auto first = service->MusicAudioHandle();
    service->PlayMusic("song");  // the running music gives way to the new play
    EXPECT_TRUE(first->IsStopped());
    EXPECT_TRUE(service->MusicAudioHandle()->IsPlaying());

    // A group is found by its short name as well as by its full path, and an unknown name throws.
    EXPECT_EQ(service->GetMixerGroup("BGM")->path(), "Master/BGM");
    EXPECT_EQ(service->GetMixerGroup("Master/SFX")->name(), "SFX");
    EXPECT_THROW(service->GetMixerGroup("Voices"), std::runtime_error);
}

// On the real mixer path (SDL's disk driver): what the device is given follows the switch and the
// SFX group's exposed parameter.
TEST(AudioGameServiceDiskTest, SoundVolumeFollowsTheSwitchAndTheGroupParameter) {
    // The last argument 0 keeps a value already set in the environment. The variables must be in
    // place before the device is opened.
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIODELAY", "0", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    Engine::Debug::SetEcho(false);
    Engine::Testing::TempDir temp;
    std::filesystem::create_directories(temp / "resources/KVAudio");
    std::filesystem::create_directories(temp / "clips");
    std::ofstream(temp / "resources/KVAudio/Master.json") << AudioTesting::kMixer;
    std::ofstream(temp / "resources/KVAudio/Sounds.json") << kSounds;
    AudioTest::WriteSquareWav(temp / "clips/beep.wav", 2.0, 48000);
    Engine::Resources::SetRoot(temp / "resources");
    {
        // The inner scope destroys the runtime and audio system while the temporary folder still
        // exists.
        Engine::Runtime runtime;
        auto device = Engine::SdlAudioDevice::Open();
        // ASSERT leaves the test here, so a null device is not passed on to the audio system.
        ASSERT_NE(device, nullptr) << "SDL's disk audio driver";
        Engine::AudioSystem system(std::move(device));
        system.AttachTo(runtime);
        auto module = std::make_shared<Quintara::Audio::KVAudio>(std::vector<std::filesystem::path>{temp / "clips"});
        module->Initialize();
        auto prefs = std::make_shared<AudioTesting::MemoryPrefs>();
        // The preferences are empty, as on a fresh install, so effects start switched on; no
        // properties object is supplied.
        AudioGameService service(module, prefs, nullptr);

        auto handle = service.PlayAudio("snd", false);
        auto* source = module->PlayerOf(handle)->audioSource.Get();
        // Each change is followed by a step before the volume is read, so that the audio system
        // can apply it.
        runtime.Step(0.02);
        EXPECT_TRUE(source->isPlaying());
        // 0.1 dB is 10^(0.1/20), a factor of about 1.012.
        EXPECT_NEAR(source->EffectiveVolume(), Engine::AudioMixerGroup::DecibelsToLinear(0.1f), 1e-4);
        service.SetSFXEnabled(false);
        runtime.Step(0.02);
        // -80 dB is a factor of 0.0001, well under this limit.
        EXPECT_LT(source->EffectiveVolume(), 1e-3f);
        service.SetSFXEnabled(true);
        module->SetMixerFloat("SFXVolume", -6.0f);
        runtime.Step(0.02);
        // -6 dB is 10^(-6/20), about 0.501, so the source follows the group's parameter and not
        // just on and off.
        EXPECT_NEAR(source->EffectiveVolume(), 0.501f, 0.01f);
        // Shut down while the runtime and the audio system are still alive.
        module->Shutdown();
    }
}

}  // namespace
