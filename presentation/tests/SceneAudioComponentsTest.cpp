/*
 * Tests the audio components that sit on scene objects, and the sound state reported when a
 * session starts. The scene tests share a fixture that writes a clip, a mixer and a sound
 * configuration, builds the real audio module and service on them and registers the service. They
 * create objects, set the components' fields and then call Frames to let the engine act. The
 * analytics tests need no scene: they build the handler directly from a fixed probe and in-memory
 * stores.
 */
#include <gtest/gtest.h>

#include "accounts/ICloudSaveClient.h"
#include "accounts/testsupport/CountingCloudSaveClient.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "framework/errors/ArgumentNullException.h"
#include "presentation/audio/AudioAnalyticsHandler.h"
#include "presentation/audio/AudioGameProvider.h"
#include "presentation/audio/AudioGameService.h"
#include "presentation/audio/AudioSettingsGraphics.h"
#include "presentation/audio/GetMixerFromBundle.h"
#include "presentation/audio/INativeAudio.h"
#include "presentation/audio/KVAudio.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/tests/AudioTestFixture.h"

namespace {

using namespace Quintara::Audio;
using Quintara::ServiceLocator::GameServices;

class SceneAudioTest : public AudioTesting::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        WriteClip("beep", 0.5);
        WriteAsset("Master", AudioTesting::kMixer);
        // The clip lasts half a second but loops, so it does not run out by itself while a test is
        // looking at it.
        WriteAsset("Sounds", R"({"$type": "KVAudioConfig", "audioEntries": [
            {"soundName": "snd_cell_pencil", "audioClips": ["beep"], "audioGroup": "SFX", "isLoop": true}]})");
        module = std::make_shared<KVAudio>(std::vector<std::filesystem::path>{Clips()});
        module->Initialize();
        service = std::make_shared<AudioGameService>(module, prefs, nullptr);
        // Registered under the interface, because that is the type the service is looked up by.
        GameServices::RegisterService<IAudioGameService>(service);
    }
    void TearDown() override {
        // The module was built on top of the base fixture, so it is shut down before the base is
        // torn down.
        module->Shutdown();
        AudioFixture::TearDown();
    }
    std::shared_ptr<KVAudio> module;
    std::shared_ptr<AudioTesting::MemoryPrefs> prefs = std::make_shared<AudioTesting::MemoryPrefs>();
    std::shared_ptr<AudioGameService> service;
};

TEST_F(SceneAudioTest, SoundComponentPlaysOnStartAndStopsItsSoundWhenDestroyed) {
    auto* object = Engine::GameObject::Create("Cell");
    auto* sound = object->AddComponent<SoundComponent>();
    // The fields can be set after AddComponent because the start sound waits for the first frame;
    // the check before Frames(1) shows that adding alone plays nothing.
    sound->soundNames = {{"snd_cell_pencil"}};
    sound->onStart = true;
    EXPECT_FALSE(module->IsSoundPlaying("snd_cell_pencil"));
    Frames(1);
    EXPECT_TRUE(module->IsSoundPlaying("snd_cell_pencil"));
    // A copy of the first handle. The refused play below replaces the component's own handle, and
    // only this copy can then stop the sound that is still running.
    auto handle = sound->AudioHandle();
    sound->PlayAudio(0);  // refused while the first plays: the kept handle is the invalid one
    EXPECT_EQ(sound->AudioHandle()->Name(), "Invalid handle");
    sound->PlayAudio(3);  // no such sound: logged, nothing changes
    handle->Stop();
    // With the first sound stopped, this play gives the component a sound to stop when it is
    // destroyed.
    sound->PlayAudioByName("snd_cell_pencil");
    Engine::Destroy(object);
    Frames(1);
    EXPECT_FALSE(module->IsSoundPlaying("snd_cell_pencil"));
}

TEST_F(SceneAudioTest, GetMixerFromBundleRoutesBySubPathOrToTheMixerOutput) {
    struct Case {
        const char* group;
        const char* expectedPath;  // empty: unchanged (no output group)
    };
    // An empty name routes to the mixer's root group, "BGM" is found below the root, and a full
    // path works as well. "Voices" matches no group and leaves the source without an output.
    for (const auto& c :
         std::vector<Case>{{"", "Master"}, {"BGM", "Master/BGM"}, {"Master/SFX", "Master/SFX"}, {"Voices", ""}}) {
        SCOPED_TRACE(c.group);
        auto* object = Engine::GameObject::Create("SceneSound");
        auto* source = object->AddComponent<Engine::AudioSource>();
        auto* route = object->AddComponent<GetMixerFromBundle>();
        route->audioSource = Engine::Ref<Engine::AudioSource>(source);
        route->GroupName = c.group;
        Frames(1);
        // A source without an output group reads as the empty string, so the unmatched name is
        // compared in the same way as the others.
        EXPECT_EQ(source->outputAudioMixerGroup() ? source->outputAudioMixerGroup()->path() : "", c.expectedPath);
    }
}

using CountingCloud = Quintara::Accounts::Testing::CountingCloudSaveClient;

TEST_F(SceneAudioTest, SettingsTogglesShowTheStoredSwitchesAndStoreChanges) {
    // Stored before the settings screen exists, so the sfx toggle has to come up off from the
    // stored value while the music toggle comes up on.
    service->SetSFXEnabled(false);
    auto cloud = std::make_shared<CountingCloud>();
    GameServices::RegisterService<Quintara::Accounts::ICloudSaveClient>(cloud);

    auto* root = Engine::GameObject::Create("Settings");
    auto* music = Engine::GameObject::Create("Music", root)->AddComponent<Engine::Toggle>();
    auto* sfx = Engine::GameObject::Create("Sfx", root)->AddComponent<Engine::Toggle>();
    int raised = 0;
    // Counts the change events of the sfx toggle. Showing the stored value must raise none, and no
    // upload may be requested until a toggle is really changed.
    auto watch = sfx->onValueChanged.Subscribe([&](bool) { ++raised; });
    // While the root is inactive the added component does not wake, which leaves time to set its
    // two toggle references.
    root->SetActive(false);
    auto* settings = root->AddComponent<AudioSettingsGraphics>();
    settings->musicToggle = Engine::Ref<Engine::Toggle>(music);
    settings->sfxToggle = Engine::Ref<Engine::Toggle>(sfx);
    root->SetActive(true);  // wakes with its references set
    EXPECT_TRUE(music->IsOn());
    EXPECT_FALSE(sfx->IsOn());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(cloud->UploadRequests, 0);

    music->SetIsOn(false);
    EXPECT_FALSE(service->BGMEnabled());
    EXPECT_EQ(prefs->rows[AudioGameService::QUINTARA_MUSIC_ENABLED], "0");
    sfx->SetIsOn(true);
    EXPECT_TRUE(service->SFXEnabled());
    // One request for each of the two changes.
    EXPECT_EQ(cloud->UploadRequests, 2);

    Engine::Destroy(settings);
    Frames(1);
    // The toggle outlives the destroyed component, so it can still change; the service keeps the
    // "off" stored earlier.
    music->SetIsOn(true);
    EXPECT_FALSE(service->BGMEnabled()) << "a destroyed settings screen no longer listens";
}

// Answers with the three values it was built with, so a case decides what the device seems to be
// doing.
class FixedProbe : public INativeAudio {
public:
    FixedProbe(bool earphones, double volume, bool background)
        : earphones_(earphones), volume_(volume), background_(background) {}
    bool IsUsingEarphones() override { return earphones_; }
    double GetVolume() override { return volume_; }
    bool HasBackGroundSoundPlaying() override { return background_; }

private:
    bool earphones_;
    double volume_;
    bool background_;
};

TEST(AudioAnalyticsHandlerTest, ReportsTheSoundStateAtSessionStart) {
    struct Case {
        std::optional<int> music, effects;
        bool earphones;
        double volume;
        bool background;
        const char* expected;
    };
    // The text joins volume, switches, output and source with dashes. The volume is a percentage
    // cut off, not rounded: 0.457 gives 45 and 0.999 gives 99. A switch that was never stored
    // counts as on, as the first case shows. The last part is "back" when background sound is
    // playing and "app" otherwise.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, false, 0.457, false, "45-musicsfx_on-speaker-app"},
        {0, 1, true, 1.0, true, "100-music_off-earphones-back"},
        {1, 0, false, 0.0, false, "0-sfx_off-speaker-app"},
        {0, 0, false, 0.999, true, "99-musicsfx_off-speaker-back"},
    };
    for (const auto& c : cases) {
        auto prefs = std::make_shared<AudioTesting::MemoryPrefs>();
        // An empty optional leaves the key out of the store, which is not the same as storing 0 or
        // 1.
        if (c.music) prefs->Set<int>(AudioGameService::QUINTARA_MUSIC_ENABLED, *c.music);
        if (c.effects) prefs->Set<int>(AudioGameService::QUINTARA_SOUNDFX_ENABLED, *c.effects);
        auto properties = std::make_shared<AudioTesting::RecordingProperties>();
        AudioAnalyticsHandler handler(std::make_shared<AudioGameProvider>(prefs),
                                      std::make_shared<FixedProbe>(c.earphones, c.volume, c.background), properties);
        handler.OnSessionStart();
        EXPECT_EQ(properties->values["sound_state"], c.expected);
    }
}

TEST(AudioAnalyticsHandlerTest, RejectsEachMissingCollaboratorByName) {
    auto provider = std::make_shared<AudioGameProvider>(nullptr);
    auto probe = std::make_shared<DummyNativeAudio>();
    auto sink = std::make_shared<AudioTesting::RecordingProperties>();
    // Returns the message of the null-argument error. If nothing is thrown it returns "no error",
    // which contains none of the names searched for, so the expectation fails.
    auto paramOf = [](auto make) {
        try {
            make();
        } catch (const KVKit::ArgumentNullException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // One argument is null at a time, so the name found in the message must belong to that
    // argument.
    EXPECT_NE(paramOf([&] { AudioAnalyticsHandler(nullptr, probe, sink); }).find("playerAudioConfigProvider"),
              std::string::npos);
    EXPECT_NE(paramOf([&] { AudioAnalyticsHandler(provider, nullptr, sink); }).find("nativeAudioHandler"),
              std::string::npos);
    EXPECT_NE(paramOf([&] { AudioAnalyticsHandler(provider, probe, nullptr); }).find("userPropertyManager"),
              std::string::npos);
}

}  // namespace
