/*
 * Checks the sound module from configuration files to the audio sources it plays on. Most tests
 * write JSON entries through Entry and Config, start a module on them, play sounds by name and
 * follow the returned handles while stepping frames. Together they cover which plays are admitted,
 * how players move between use and the idle pool, how handles change state, and what is logged
 * when input is bad. The last test loads the authored configuration instead and is skipped when
 * the generated clips are not there.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/LogCapture.h"
#include "presentation/audio/KVAudio.h"
#include "presentation/audio/KVAudioConfig.h"
#include "presentation/audio/KVAudioPlayer.h"
#include "presentation/tests/AudioTestFixture.h"

namespace {

using Quintara::Audio::AudioState;
using Quintara::Audio::KVAudio;
using Quintara::Audio::KVAudioConfig;
using Quintara::Audio::KVAudioHandle;

// The extra text is raw JSON members placed after the fixed ones, without a comma when empty. An
// extra "isLoop": true therefore repeats a key already written as false, and comes later in the
// object.
std::string Entry(const std::string& name, const std::string& extra = "", const std::string& group = "SFX",
                  const std::string& clip = "beep") {
    return R"({"soundName": ")" + name + R"(", "audioClips": [")" + clip + R"("], "audioGroup": ")" + group +
           R"(", "isLoop": false)" + (extra.empty() ? "" : ", " + extra) + "}";
}

std::string Config(const std::vector<std::string>& entries) {
    std::string out = R"({"$type": "KVAudioConfig", "audioEntries": [)";
    // The comma goes before each entry but the first, since JSON allows none after the last.
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return out + "]}";
}

class KVAudioTest : public AudioTesting::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // Half a second long; the frame counts in the tests below are chosen around this length.
        WriteClip("beep", 0.5);
        WriteAsset("Master", AudioTesting::kMixer);
    }
    // The file has to be written before Initialize, which reads it. A second call in the same test
    // overwrites Sounds.json, so each case of a table gets only its own entries.
    std::shared_ptr<KVAudio> Start(const std::vector<std::string>& entries) {
        WriteAsset("Sounds", Config(entries));
        auto audio = std::make_shared<KVAudio>(std::vector<std::filesystem::path>{Clips()});
        audio->Initialize();
        return audio;
    }
    // Constructed with the fixture, before SetUp, so it also holds what is logged while a module
    // loads.
    Engine::Testing::LogCapture logs;
};

// Each step plays after `wait` seconds of game time; `valid` is whether a handle comes back.
struct Step {
    double wait;
    bool additive;
    bool valid;
};
// The waits add up: each step runs on the state and the time left by the steps before it.
struct AdmissionCase {
    const char* name;
    std::string entryExtra;
    std::vector<Step> steps;
};

TEST_F(KVAudioTest, AdmitsPlaysByOverlapLimitAndCooldown) {
    // The results fit one rule: an additive play is admitted while the live count is not above the
    // limit, so limit 1 allows two, 0 allows one and -1 none. A non-additive play needs no live
    // copy at all. With a cooldown of 250 ms the replay at 0.2 s is refused and the one at 0.3 s
    // admitted, so a refused play does not restart the wait; the first sound still lives then,
    // which is why that case has a limit of 3.
    const std::vector<AdmissionCase> cases = {
        {"non-additive while one lives", "", {{0, false, true}, {0, false, false}}},
        {"limit 1 overlaps itself twice", R"("simultaneous": 1)", {{0, true, true}, {0, true, true}, {0, true, false}}},
        {"limit 2 lets three overlap",
         R"("simultaneous": 2)",
         {{0, true, true}, {0, true, true}, {0, true, true}, {0, true, false}}},
        {"limit 0 plays one copy", R"("simultaneous": 0)", {{0, true, true}, {0, true, false}}},
        {"a negative limit plays none", R"("simultaneous": -1)", {{0, true, false}}},
        {"cooldown holds a replay",
         R"("simultaneous": 3, "cooldown": 250)",
         {{0, true, true}, {0.2, true, false}, {0.1, true, true}}},
        {"additive after non-additive", R"("simultaneous": 2)", {{0, false, true}, {0, true, true}, {0, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto audio = Start({Entry("snd", c.entryExtra)});
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const auto& step = c.steps[i];
            // A step without a wait runs no frame, so its play happens at the same game time as
            // the one before.
            if (step.wait > 0) runtime.Step(step.wait);
            auto handle = audio->PlaySound("snd", step.additive);
            // A refused play still returns a handle, recognised only by its name.
            EXPECT_EQ(handle->Name() != KVAudioHandle::INVALID_NAME, step.valid) << "step " << i;
        }
        // Ends the sounds of this case so they do not run on beside those of the next.
        audio->Shutdown();
    }
}

TEST_F(KVAudioTest, NonLoopingSoundStopsItselfAndItsPlayerReturnsToThePool) {
    auto audio = Start({Entry("snd", R"("simultaneous": 2)")});
    const int idleAtStart = audio->IdlePlayerCount();  // one per mixer group in use
    EXPECT_EQ(idleAtStart, 1);
    auto first = audio->PlaySound("snd", true);
    // The pool held a single player, so this play needs another one, made on demand.
    auto second = audio->PlaySound("snd", true);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(audio->LiveHandleCount("snd"), 2);
    EXPECT_EQ(audio->IdlePlayerCount(), 0);

    // 0.4 s of the 0.5 s clip: both sounds must still be playing.
    Frames(4, 0.1);
    EXPECT_TRUE(first->IsPlaying());
    Frames(4, 0.1);  // past the clip's 0.5 s
    EXPECT_TRUE(first->IsStopped());
    EXPECT_TRUE(second->IsStopped());
    EXPECT_EQ(audio->LiveHandleCount("snd"), 0);
    // The pool has grown by the player made for the second sound; it is kept, not destroyed.
    EXPECT_EQ(audio->IdlePlayerCount(), 2);
    // A new play reuses a pooled player and makes a new handle.
    auto third = audio->PlaySound("snd", false);
    // The test still holds the first handle, so a differing pointer really means a new object.
    EXPECT_NE(third, first);
    EXPECT_EQ(audio->IdlePlayerCount(), 1);
}

TEST_F(KVAudioTest, SoundsPlayOnAcrossSingleSceneLoads) {
    for (const char* scene : {"First", "Second"})
        Engine::SceneManager::RegisterScene("audio-test", scene,
                                            [](Engine::Scene&) { Engine::GameObject::Create("Screen"); });
    Engine::SceneManager::LoadSceneAsync("audio-test", "First");
    // The load is asynchronous; a frame lets the first scene open before the module starts.
    Frames(1);
    auto audio = Start({Entry("loop", R"("isLoop": true)"), Entry("short")});
    audio->PlaySound("short");
    Frames(12, 0.05);                        // ends, and its player goes back to the pool
    auto handle = audio->PlaySound("loop");  // on a recycled player
    // Replaces the first scene while the loop plays. The player was used, pooled and taken again
    // after that scene opened, so this also shows that pooling does not tie it to the scene.
    Engine::SceneManager::LoadSceneAsync("audio-test", "Second");
    Frames(3);
    EXPECT_TRUE(handle->IsPlaying());
    ASSERT_NE(audio->PlayerOf(handle), nullptr);
    // The handle's state alone would not show a lost source, so the source itself is checked too.
    EXPECT_TRUE(audio->PlayerOf(handle)->audioSource->isPlaying());
    audio->Shutdown();
}

TEST_F(KVAudioTest, HandleOperationsFollowTheStateMachine) {
    auto audio = Start({Entry("snd", R"("isLoop": true)")});
    auto handle = audio->PlaySound("snd");
    int pauses = 0, resumes = 0, stops = 0;
    handle->OnPause = [&] { ++pauses; };
    handle->OnResume = [&] { ++resumes; };
    // The module has already put its own handler here, the one that takes the handle out of the
    // live ones. The replacement has to call it, or the sound would still count as playing after
    // Stop.
    auto deactivate = handle->OnStop;
    handle->OnStop = [&, deactivate] {
        ++stops;
        deactivate();
    };

    handle->Pause();
    EXPECT_TRUE(handle->IsPaused());
    EXPECT_TRUE(audio->IsSoundPlaying("snd"));  // a paused handle still counts
    EXPECT_TRUE(audio->PlaySound("snd", false)->Name() == KVAudioHandle::INVALID_NAME);
    // Frames have to pass here, because ended sounds are detected while the clock runs.
    Frames(3);
    EXPECT_TRUE(handle->IsPaused());  // a paused sound is not taken for an ended one
    handle->Resume();
    EXPECT_TRUE(handle->IsPlaying());
    handle->Stop();
    EXPECT_TRUE(handle->IsStopped());
    EXPECT_FALSE(audio->IsSoundPlaying("snd"));
    EXPECT_EQ((std::vector<int>{pauses, resumes, stops}), (std::vector<int>{1, 1, 1}));

    // Checked before the second Stop, so the warning found afterwards can only come from that
    // call.
    EXPECT_FALSE(logs.Contains(Engine::LogType::Warning, "[KVAudio]: Invalid handle!"));
    handle->Stop();
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "[KVAudio]: Invalid handle!"));
    // The repeated Stop warns but does not run the handler again.
    EXPECT_EQ(stops, 1);
}

TEST_F(KVAudioTest, UnknownNamesAndBadVariationsNeverFailThePlay) {
    // The limit leaves room for both additive plays below, so only the variation is put to the
    // test.
    auto audio = Start({Entry("snd", R"("simultaneous": 4)")});
    // An unknown name gives a stopped handle rather than null, so callers can use the result
    // without a check.
    auto unknown = audio->PlaySound("nope");
    EXPECT_EQ(unknown->Name(), "Invalid handle");
    EXPECT_TRUE(unknown->IsStopped());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "KVAudio: invalid sound id nope"));

    // The entry has one clip, so 7 is out of range: an error is logged and a clip plays all the
    // same. A negative number does likewise with a message of its own.
    EXPECT_TRUE(audio->PlaySound("snd", true, 7)->IsPlaying());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "[KVAudio]: Variation out of range"));
    EXPECT_TRUE(audio->PlaySound("snd", true, -5)->IsPlaying());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "[KVAudio]: Invalid variation range"));
}

TEST_F(KVAudioTest, PitchAndVolumeComeFromTheirRanges) {
    auto audio = Start({Entry("narrow", R"("Pitch": {"Min": 1, "Max": 1.005}, "Volume": {"Min": 0.5, "Max": 0.5})"),
                        Entry("wide", R"("simultaneous": 40, "Pitch": {"Min": 0.5, "Max": 1.5})")});
    for (int i = 0; i < 5; ++i) {
        auto handle = audio->PlaySound("narrow");
        auto* player = audio->PlayerOf(handle);
        ASSERT_NE(player, nullptr);
        // The range is only 0.005 wide, and each of the five plays gets its upper end exactly
        // instead of a random value.
        EXPECT_FLOAT_EQ(player->audioSource->pitch(), 1.005f);
        EXPECT_FLOAT_EQ(player->audioSource->volume(), 0.5f);
        // Without this the next non-additive play would be refused and have no player.
        handle->Stop();
    }
    // Both start outside the range 0.5 to 1.5, so the first sample replaces them.
    float low = 2, high = 0;
    for (int i = 0; i < 30; ++i) {
        // The 30 sounds overlap, since no frame runs between them; the entry's limit of 40 admits
        // them all.
        const float pitch = audio->PlayerOf(audio->PlaySound("wide", true))->audioSource->pitch();
        low = std::min(low, pitch);
        high = std::max(high, pitch);
    }
    EXPECT_GE(low, 0.5f);
    EXPECT_LE(high, 1.5f);
    // A constant pitch would pass the two bounds above; the spread shows that it varies.
    EXPECT_GT(high - low, 0.1f);
}

TEST_F(KVAudioTest, LoadingKeepsTheLaterEntryAndSkipsEntriesWithoutGroup) {
    WriteClip("boop", 0.5);
    // Gives "dup" the SFX group, while the entry in Sounds gives it BGM, so the group tells which
    // one was kept.
    WriteAsset("A_First", Config({Entry("dup", "", "SFX", "beep")}));
    auto audio = Start({Entry("dup", "", "BGM", "boop"), Entry("nogroup", "", "")});
    ASSERT_NE(audio->FindEntry("dup"), nullptr);
    EXPECT_EQ(audio->FindEntry("dup")->audioGroup->name(), "BGM");  // "Sounds" loads after "A_First"
    EXPECT_EQ(audio->FindEntry("nogroup"), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "nogroup entry audioGroup can't be null."));
    // SFX still gets a player, although the only entry that named it was replaced by the later
    // one.
    EXPECT_EQ(audio->IdlePlayerCount(), 2);  // SFX and BGM
    EXPECT_EQ(audio->Mixer()->updateMode(), Engine::AudioMixerUpdateMode::UnscaledTime);
}

TEST_F(KVAudioTest, MissingMixerOrConfigurationLeavesASilentReadyModule) {
    // SetUp wrote the mixer, so it has to go before the module is initialized.
    std::filesystem::remove(Folder() / "Master.json");
    auto audio = std::make_shared<KVAudio>(std::vector<std::filesystem::path>{Clips()});
    audio->Initialize();
    EXPECT_TRUE(audio->Initialized());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "[KVAudio]: Could not find a mixer on Resources/KVAudio/Mixer"));
    EXPECT_EQ(audio->PlaySound("snd")->Name(), "Invalid handle");
    audio->SetMixerFloat("SFXVolume", -10);  // no mixer: nothing happens

    // With the mixer back and still no sound list, a new module gets past the mixer and reports
    // the other error.
    WriteAsset("Master", AudioTesting::kMixer);
    auto second = std::make_shared<KVAudio>(std::vector<std::filesystem::path>{Clips()});
    second->Initialize();
    EXPECT_TRUE(second->Initialized());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "Could not find a sound configuration"));
}

TEST_F(KVAudioTest, CustomConfigsAddOnlyNewNamesAndRemovalStopsTheirSounds) {
    auto audio = Start({Entry("base", R"("isLoop": true)")});
    Engine::AudioClipLibrary clips({Clips()});
    // Parsing needs the module's mixer and a clip library to turn the group and clip names into
    // objects.
    auto custom = KVAudioConfig::Parse(Config({Entry("base", "", "BGM"), Entry("extra", R"("isLoop": true)")}),
                                       audio->Mixer().get(), clips);
    ASSERT_NE(custom, nullptr);
    audio->AddCustomConfig(*custom);
    // The custom entry asked for BGM; SFX shows that the entry loaded first was kept.
    EXPECT_EQ(audio->FindEntry("base")->audioGroup->name(), "SFX");
    EXPECT_TRUE(logs.Contains(Engine::LogType::Log, "KVAudio already have this audio config: base"));

    auto extra = audio->PlaySound("extra");
    auto base = audio->PlaySound("base");
    // Removal goes by name, so the module's own "base" is stopped as well, though the custom entry
    // for it was never added.
    audio->RemoveCustomConfig(*custom);  // removes "base" and "extra" alike
    EXPECT_TRUE(extra->IsStopped());
    EXPECT_TRUE(base->IsStopped());
    EXPECT_EQ(audio->FindEntry("extra"), nullptr);
}

TEST_F(KVAudioTest, ShutdownStopsEverySoundAndForgetsTheConfiguration) {
    auto audio = Start({Entry("loop", R"("isLoop": true, "simultaneous": 3)")});
    auto a = audio->PlaySound("loop", true);
    auto b = audio->PlaySound("loop", true);
    // One sound is paused on purpose: shutdown has to stop paused handles as well as playing ones.
    b->Pause();
    audio->Shutdown();
    EXPECT_FALSE(audio->Initialized());
    EXPECT_TRUE(a->IsStopped());
    EXPECT_TRUE(b->IsStopped());
    EXPECT_EQ(audio->FindEntry("loop"), nullptr);
    Frames(2);
    EXPECT_EQ(Device().VoiceCount(), 0);
}

TEST_F(KVAudioTest, SnapshotsAndExposedParametersReachTheMixer) {
    // Written before Start so that it is there when the module loads. "Missing" is listed here,
    // but the mixer has no snapshot of that name.
    WriteAsset("Snapshots", R"({"$type": "KVAudioSnapshotConfig", "snapshotEntries": ["Quiet", "Missing"]})");
    auto audio = Start({Entry("snd")});
    auto sfx = audio->Mixer()->FindMatchingGroups("SFX").front();
    audio->TransitionToSnapshot("Quiet", 1.0f);
    // 0.5 s of a 1 s transition from 0 to -20 dB: halfway in decibels is -10.
    Frames(10, 0.05);
    EXPECT_NEAR(sfx->volumeDb(), -10.0f, 0.01f);
    // 1.1 s in total, so the transition is over and the volume rests at its target.
    Frames(12, 0.05);
    EXPECT_NEAR(sfx->volumeDb(), -20.0f, 0.01f);
    audio->TransitionToSnapshot("Missing", 0);  // never configured: nothing
    EXPECT_NEAR(sfx->volumeDb(), -20.0f, 0.01f);
    // The mixer exposes the SFX group's volume under this name, and the new value replaces the one
    // the snapshot left.
    audio->SetMixerFloat("SFXVolume", -5);
    EXPECT_NEAR(sfx->volumeDb(), -5.0f, 0.01f);
}

// The authored configuration against the clips the build generates.
TEST(KVAudioAssetsTest, EveryConfiguredSoundHasAClipAndAGroup) {
    // Has to come before DefaultFolders is asked, so that the generated clips are among the
    // folders searched.
    Engine::Application::Configure({.generatedAudioDir = std::filesystem::path(QUINTARA_GENERATED_AUDIO_DIR)});
    const auto folders = Engine::AudioClipLibrary::DefaultFolders();
    bool generated = false;
    // One folder with a manifest is enough; without one the test is skipped rather than failed, as
    // the clips come from a separate build step.
    for (const auto& folder : folders) generated |= std::filesystem::exists(folder / "manifest.txt");
    if (!generated) GTEST_SKIP() << "the generated sounds are not built";
    Engine::Debug::SetEcho(false);
    Engine::Testing::LogCapture logs;
    Engine::Runtime runtime;
    Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
    auto audio = std::make_shared<KVAudio>();
    audio->Initialize();
    for (const char* name : {"snd_popup_in", "snd_popup_out", "snd_cell_pencil", "snd_cell_cross", "snd_cell_clean"}) {
        const auto* entry = audio->FindEntry(name);
        // Stops the test here when an entry is absent, since the next lines dereference it.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->audioClips.size(), 1u) << name;
        EXPECT_EQ(entry->audioGroup->name(), "SFX") << name;
    }
    EXPECT_FALSE(logs.Contains(Engine::LogType::Error, "KVAudio")) << "the configuration loads cleanly";
    EXPECT_FALSE(logs.Contains(Engine::LogType::Error, "AudioClipLibrary"));
    audio->Shutdown();
}

}  // namespace
