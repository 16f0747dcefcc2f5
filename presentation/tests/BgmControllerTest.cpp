/*
 * Tests how background music follows scene changes, stops, fades and disposal, using a real
 * BgmController on a null audio device with time stepped by hand. SetUp writes the clips, mixer
 * and music list and registers the services before it creates the controller, because the music of
 * the open scene is expected right from creation. Tests then dispatch scene signals or call
 * StopBgm, move time on with Frames, and judge the result by clip name, volume, voice count and
 * frame requests.
 */
#include <gtest/gtest.h>

#include "engine/anim/TweenRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "presentation/audio/AudioGameService.h"
#include "presentation/audio/BgmController.h"
#include "presentation/tests/AudioTestFixture.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/signals/OnSceneChangedSignal.h"
#include "startup/signals/SignalDispatcher.h"

namespace {

using Quintara::Audio::BgmController;
using Quintara::GameSignals::OnSceneChangedSignal;
using Quintara::ServiceLocator::GameServices;

// Answers the scene open at start; nothing else is used.
class CurrentSceneLoader : public Quintara::SceneManagement::ISceneLoader {
public:
    explicit CurrentSceneLoader(std::string scene) : scene_(std::move(scene)) {}
    const std::string& CurrentSingleScene() const override { return scene_; }
    void SetArgumentsForScene(const std::string&, const std::string&,
                              std::shared_ptr<Quintara::SceneManagement::SceneArguments>) override {}
    void LoadScene(const std::string&, const std::string&, Engine::LoadSceneMode,
                   std::shared_ptr<Quintara::SceneManagement::SceneArguments>) override {}
    KVKit::Task<void> LoadSceneWithLoading(const std::string&, const std::string&,
                                           std::shared_ptr<Quintara::SceneManagement::SceneArguments>) override {
        // Makes the empty body a coroutine, so that it yields the task its return type promises.
        co_return;
    }
    void UnloadScene(const std::string&, const std::string&) override {}
    std::shared_ptr<Quintara::SceneManagement::SceneArguments> GetSceneArguments(const std::string&,
                                                                                 const std::string&) const override {
        return nullptr;
    }
    void UnloadSceneArguments(const std::string&, const std::string&) override {}
    bool IsSceneLoaded(const std::string&) const override { return false; }
    void Dispose() override {}

private:
    std::string scene_;
};

class BgmControllerTest : public AudioTesting::AudioFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the folders that the clips and assets below are written to.
        AudioFixture::SetUp();
        WriteClip("music_map", 3.0);
        WriteClip("music_level", 3.0);
        WriteAsset("Master", AudioTesting::kMixer);
        // MapClassic and LevelSelect share music_map while Nonogram has music_level, so tests can
        // change scene with or without a change of clip. PopupPause is deliberately absent from
        // the list and stands for a scene without music.
        WriteAsset("MusicList", R"({"$type": "KVAudioConfig", "audioEntries": [
            {"soundName": "MapClassic", "audioClips": ["music_map"], "audioGroup": "BGM"},
            {"soundName": "Nonogram", "audioClips": ["music_level"], "audioGroup": "BGM"},
            {"soundName": "LevelSelect", "audioClips": ["music_map"], "audioGroup": "BGM"}]})");
        BgmController::ClipFolders = {Clips()};
        GameServices::RegisterService<Quintara::Audio::IAudioGameService>(
            std::make_shared<Quintara::Audio::AudioGameService>(nullptr, nullptr, nullptr));
        GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(signals);
        GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(
            std::make_shared<CurrentSceneLoader>("MapClassic"));
        bgm = BgmController::Instantiate();
        controller = Engine::FindObjectOfType<BgmController>(true);
        // A fatal failure in SetUp keeps the test body from running, so the tests use controller
        // without checking it.
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override {
        // ClipFolders is static and would otherwise carry this test's temporary folder into the
        // next one.
        BgmController::ClipFolders.clear();
        AudioFixture::TearDown();
    }
    void OpenScene(const std::string& name) { signals->Dispatch(OnSceneChangedSignal(name)); }
    // Gives the empty string both when the source is stopped and when it has no clip.
    std::string Playing() {
        auto& source = *controller->audioSource;
        return source.isPlaying() && source.clip() ? source.clip()->name() : "";
    }

    // Exists before SetUp registers it, and OpenScene dispatches on this same object, so its
    // signals reach whoever subscribed through the service.
    std::shared_ptr<Quintara::GameSignals::SignalDispatcher> signals =
        std::make_shared<Quintara::GameSignals::SignalDispatcher>();
    std::shared_ptr<Quintara::Audio::IBgmController> bgm;
    // A plain pointer that owns nothing. It must not be used after Dispose, which is why the
    // disposal test works through bgm alone.
    BgmController* controller = nullptr;
};

TEST_F(BgmControllerTest, SwitchesMusicWithTheScenesThatHaveSome) {
    EXPECT_EQ(controller->audioSource->outputAudioMixerGroup()->path(), "Master/BGM");
    EXPECT_EQ(Playing(), "music_map");  // the scene open at creation
    // Taken while the first clip plays, so an equal count later means that no extra voice was left
    // running.
    const int voices = Device().VoiceCount();

    OpenScene("LevelSelect");  // the same clip runs on without restarting
    EXPECT_EQ(Playing(), "music_map");
    EXPECT_EQ(Device().VoiceCount(), voices);
    Frames(4);
    OpenScene("PopupPause");  // no music of its own: the current music goes on
    EXPECT_EQ(Playing(), "music_map");
    OpenScene("Nonogram");
    EXPECT_EQ(Playing(), "music_level");
    EXPECT_EQ(Device().VoiceCount(), voices);  // the old clip stopped
}

TEST_F(BgmControllerTest, StopWithoutFadeIsImmediateAndWithFadeEndsAfterItsDuration) {
    controller->StopBgm(false);
    EXPECT_EQ(Playing(), "");
    // Stopping must leave the volume at full, or the next clip would start too quiet.
    EXPECT_FLOAT_EQ(controller->audioSource->volume(), 1.0f);

    OpenScene("Nonogram");
    controller->fadeDuration = 0.5f;
    controller->StopBgm(true);
    // Six frames make 0.3 s of the 0.5 s fade: the clip must still play, but clearly more softly.
    Frames(6, 0.05);
    EXPECT_EQ(Playing(), "music_level");
    EXPECT_LT(controller->audioSource->volume(), 0.8f);
    // Brings the total to 0.8 s, past the end of the fade.
    Frames(10, 0.05);
    EXPECT_EQ(Playing(), "");
    EXPECT_FLOAT_EQ(controller->audioSource->volume(), 1.0f);  // ready for the next clip
}

// The music's fade-out asks the frame loop for every frame while it moves the volume, and for none
// once the music has stopped.
TEST_F(BgmControllerTest, AFadeOutAsksForFramesUntilTheMusicStops) {
    Frames(2);
    EXPECT_FALSE(runtime.FrameRequested()) << "music playing on asks for nothing";
    controller->fadeDuration = 0.5f;
    controller->StopBgm(true);
    int fadingFrames = 0;
    // The cap of 40 frames, 2 s of game time, ends the loop even if the fade never does.
    while (controller->IsFading() && fadingFrames < 40) {
        Frames(1);
        // The frame that completes the fade need not ask for another, so it is neither counted nor
        // checked.
        if (!controller->IsFading()) break;
        ++fadingFrames;
        ASSERT_TRUE(runtime.FrameRequested()) << "frame " << fadingFrames;
    }
    // 0.5 s is ten frames of 0.05 s; the tenth may complete the fade and go uncounted, which
    // leaves nine.
    EXPECT_GE(fadingFrames, 9) << "0.5 s in frames of 0.05 s";
    EXPECT_EQ(Playing(), "");
    Frames(1);
    EXPECT_FALSE(runtime.FrameRequested()) << "the stopped music asks for nothing";
}

TEST_F(BgmControllerTest, NewMusicOutlivesAFadeStillRunning) {
    struct Case {
        const char* name;
        const char* nextScene;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"another clip", "Nonogram", "music_level"},
        {"the same clip", "LevelSelect", "music_map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts music_map afresh for each case, since the previous one ended in silence.
        OpenScene("MapClassic");
        controller->fadeDuration = 0.5f;
        controller->StopBgm(true);
        // 0.2 s into a fade of 0.5 s, so the next scene opens while the volume is still falling.
        Frames(4, 0.05);
        OpenScene(c.nextScene);
        // Checked before any further frame: opening the scene must itself restore the volume.
        EXPECT_FLOAT_EQ(controller->audioSource->volume(), 1.0f);
        Frames(20, 0.05);  // well past the fade
        // A fade left running would have reached its end by now and silenced the new music. The
        // second case matters because the clip does not change, yet the pending stop must still be
        // dropped.
        EXPECT_EQ(Playing(), c.expected);
        EXPECT_FLOAT_EQ(controller->audioSource->volume(), 1.0f);
        controller->StopBgm(false);
    }
}

TEST_F(BgmControllerTest, DisposeDestroysTheObjectAndStopsListening) {
    bgm->Dispose();
    // With a frame in between, the check holds whether the object is destroyed at once or at the
    // end of the frame.
    Frames(1);
    EXPECT_EQ(Engine::FindObjectOfType<BgmController>(true), nullptr);
    OpenScene("Nonogram");  // must not reach the destroyed controller
    // The shared pointer keeps the handle valid after disposal; playing through it and disposing
    // of it again must do nothing, so the device ends with no voices.
    bgm->PlayBgm("Nonogram");
    bgm->Dispose();
    EXPECT_EQ(Device().VoiceCount(), 0);
}

}  // namespace
