/*
 * Runs the start-up screen from scene load to the first game scene, and checks what it shows and
 * where it leads. The fixture registers the start-up scene and its possible destinations, then
 * steps frames until the scene manager reports the expected change. Tests steer the run through a
 * static sequence factory, a registered remote configuration and the data folder, all of which
 * must be in place before the start-up scene is loaded. Label rounding and the reading of the
 * download flag are tested apart, without that scene.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/boot/AskDLCDownloadConfig.h"
#include "startup/boot/GameInitialization.h"
#include "startup/boot/GameInitializationGraphics.h"
#include "startup/boot/GameInitializationScene.h"
#include "startup/boot/PopupDownloadDLC.h"
#include "startup/services/GameServices.h"
#include "startup/testsupport/ScriptedInitialization.h"
#include "startup/testsupport/StartupTestSupport.h"

namespace {

using Quintara::Initialization::GameInitializationGraphics;
using Quintara::Initialization::GameInitializationScene;
using Quintara::ServiceLocator::GameServices;

class FakeRemoteConfig : public KVKit::IRemoteConfig {
public:
    std::map<std::string, std::string> values;
    // A missing key gives an empty string. The count is checked first because operator[] would
    // insert an entry for each key asked.
    std::string GetValue(const std::string& key) override { return values.count(key) ? values[key] : ""; }
    std::string GetRemoteValue(const std::string&) override { return {}; }
};

// The start-up scene over a fresh data folder, with the first scenes it may open.
class StartupScreenTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Configure({.dataDir = data.Path(), .builtContentDir = QUINTARA_BUILT_CONTENT_DIR});
        GameInitializationScene::Register();
        // Each destination holds a single root object, which is enough for the scene manager to
        // report it as loaded. The builder captures the scene name by value, because it runs long
        // after this loop has ended.
        for (const auto& [bundle, scene] :
             std::vector<std::pair<std::string, std::string>>{{"map-classic", "MapClassic"},
                                                              {"nonogram", "Nonogram"},
                                                              {"loading-scene-transition", "LoadingSceneTransition"}})
            Engine::SceneManager::RegisterScene(
                bundle, scene, [scene](Engine::Scene&) { Engine::GameObject::Create(scene + "Root"); });
        // The flag is static and outlives a test, so it is reset both before and after each one.
        Quintara::Initialization::PopupDownloadDLC::ShouldContinue = false;
    }
    void TearDown() override {
        // Factories installed by the tests capture their locals by reference, so none may remain
        // once the test body has returned.
        GameInitializationGraphics::CreateSequence = nullptr;
        Quintara::Initialization::PopupDownloadDLC::ShouldContinue = false;
        GameServices::Clear();
    }

    // Frames on the manual clock; bundle files are read on a worker thread, so each frame also
    // leaves it a little wall-clock time.
    bool Pump(const std::function<bool()>& condition, int frames = 2000) {
        return Engine::Testing::RunUntilAnswered(runtime, condition, frames, Engine::Testing::kFrame,
                                                 std::chrono::microseconds(500));
    }
    static bool Loaded(const char* scene) { return Engine::SceneManager::IsSceneLoaded(scene); }
    static bool AtFirstScene() { return Loaded("MapClassic") || Loaded("Nonogram"); }

    // Opens the start-up scene and runs until it has moved on; the scene it moved to.
    std::string StartUp() {
        Engine::SceneManager::LoadSceneAsync(GameInitializationScene::kBundleName, GameInitializationScene::kSceneName);
        if (!Pump([] { return Loaded("GameInitialization"); })) return "none";
        if (!Pump([] { return !Loaded("GameInitialization") && AtFirstScene(); })) return "none";
        // Nonogram wins if both destinations are loaded, so a caller expecting the map must have
        // left the puzzle scene first.
        return Loaded("Nonogram") ? "Nonogram" : "MapClassic";
    }
    // Looks the screen up anew on each call, as it exists only while the start-up scene is loaded.
    GameInitializationGraphics* Screen() { return Engine::FindObjectOfType<GameInitializationGraphics>(); }

    Engine::Testing::TempDir data;
    Engine::Runtime runtime;
    Engine::Testing::LogCapture log;
};

TEST(StartupScreenLabelTest, ShowsTheRoundedPercentageWithHalvesToEven) {
    Engine::Runtime runtime;
    auto* object = Engine::GameObject::Create("Screen");
    object->SetActive(false);  // the screen must not start a sequence here
    auto* screen = object->AddComponent<GameInitializationGraphics>();
    auto* label = Engine::GameObject::Create("Label")->AddComponent<Engine::Text>();
    auto* slider = Engine::GameObject::Create("Slider")->AddComponent<Engine::Slider>();
    // Progress is given in percent, so the slider has to reach 100.
    slider->SetMaxValue(100.0f);
    screen->progressText = label;
    screen->progressSlider = slider;
    // The halves are exact in binary, so they truly test the tie rule: 72.5 goes down to 72 and
    // 73.5 up to 74, both even, while 99.5 becomes 100. Rounding halves up would show 73 for the
    // first.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "Loading 0%"},   {100.0f / 3.0f, "Loading 33%"}, {36.67f, "Loading 37%"},  {72.5f, "Loading 72%"},
        {73.5f, "Loading 74%"}, {99.5f, "Loading 100%"},        {100.0f, "Loading 100%"},
    };
    for (const auto& [progress, text] : cases) {
        screen->SetProgressVisuals(progress);
        EXPECT_EQ(label->text, text) << progress;
        // The slider keeps the unrounded progress; only the label is rounded.
        EXPECT_FLOAT_EQ(slider->value(), progress);
    }
    // Once the texts are loaded the label is the key's text with the rounded percentage as {0}.
    std::vector<std::string> asked;
    // Records the key and its first argument, so the test sees what was asked for as well as what
    // was shown. at() throws if the argument is missing.
    GameInitializationGraphics::LocalizedText = [&](const std::string& key, const std::vector<std::string>& args) {
        asked.push_back(key + " " + args.at(0));
        return std::optional<std::string>("Wird geladen " + args.at(0) + " %");
    };
    screen->SetProgressVisuals(72.5f);
    EXPECT_EQ(label->text, "Wird geladen 72 %");
    // One entry means one lookup per update, and the argument is already rounded when it is passed
    // on.
    EXPECT_EQ(asked, std::vector<std::string>{"LoadingScreenBarLocaleKey 72"});
    // An empty optional says there is no text yet; the label then falls back to its built-in
    // English form.
    GameInitializationGraphics::LocalizedText = [](const std::string&, const std::vector<std::string>&) {
        return std::optional<std::string>();
    };
    screen->SetProgressVisuals(37.0f);
    EXPECT_EQ(label->text, "Loading 37%") << "texts not loaded yet";
    // The hook is static, and other tests expect the English label.
    GameInitializationGraphics::LocalizedText = nullptr;
}

TEST_F(StartupScreenTest, ANewPlayerGoesToTheTutorialLevelAndAReturningOneToTheClassicMap) {
    ASSERT_EQ(StartUp(), "Nonogram");
    EXPECT_EQ(log.Count("First scene: the first level of First_Steps (nonogram/Nonogram)"), 1);
    EXPECT_FALSE(Loaded("GameInitialization"));

    // The next start on the same data folder finds the first-play row.
    GameServices::Clear();
    Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");  // leave the puzzle scene
    // StartUp names Nonogram whenever it is loaded, so the scene has to be gone before the second
    // run is judged.
    Pump([] { return !Loaded("Nonogram"); });
    ASSERT_EQ(StartUp(), "MapClassic");
    EXPECT_FALSE(Loaded("Nonogram"));
    EXPECT_EQ(log.Count("First scene: the classic map (map-classic/MapClassic)"), 1);
}

TEST_F(StartupScreenTest, ShowsProgressAndTheVersionWhileTheSequenceRuns) {
    Engine::SceneManager::LoadSceneAsync(GameInitializationScene::kBundleName, GameInitializationScene::kSceneName);
    ASSERT_TRUE(Pump([this] { return Screen() != nullptr; }));
    // Finding the screen only shows that it exists; one more frame lets it fill in its texts.
    runtime.Step(1.0 / 60.0);
    auto* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->progressText->text, "Loading 0%");
    // A result of 0 from rfind with start position 0 means the text begins with this prefix. What
    // follows the dash is left unchecked.
    EXPECT_EQ(screen->versionText->text.rfind("Version: " + Engine::Application::Version() + " - ", 0), 0u);
    EXPECT_FALSE(screen->userIDText->gameObject()->activeSelf());
    // After one refresh interval the sequence waits in its migration step: (0.2 + 0 + 1) / 3.
    Engine::Testing::StepFrames(runtime, 13);
    EXPECT_EQ(screen->progressText->text, "Loading 40%");
    // Lets the sequence run to its end, so the test also fails if the start-up stalls after the
    // progress check.
    EXPECT_TRUE(Pump(AtFirstScene));
}

TEST(AskDLCDownloadConfigTest, ReadsTheFlagAsTheConfigurationWritesIt) {
    using Reader = KVKit::RemoteConfigRecordReader<Quintara::Initialization::AskDLCDownloadConfig>;
    // An absent flag reads as false, but a flag with an unknown word makes the whole record
    // unreadable, as does text that is no JSON object. The empty optional keeps that failure apart
    // from a plain "false".
    const std::vector<std::pair<std::string, std::optional<bool>>> cases = {
        {R"({"IsEnabled":"false"})", false},
        {R"({"IsEnabled":"true"})", true},
        {R"({"IsEnabled":true})", true},
        {R"({})", false},
        {R"({"IsEnabled":"yes"})", std::nullopt},
        {"[1]", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto config = Reader::Read(text);
        // Stops on a mismatch, so the expected value is dereferenced below only when it is
        // present.
        ASSERT_EQ(config.has_value(), expected.has_value()) << text;
        if (config) {
            EXPECT_EQ(config->IsEnabled, *expected) << text;
        }
    }
}

TEST_F(StartupScreenTest, AFailureFromTheCloudSyncOnStillOpensTheFirstScene) {
    struct Case {
        // Passed to the scripted sequence to choose where it fails.
        std::string failAt;
        std::string firstScene;
    };
    // A new player whose first-play setup failed is taken for a returning one.
    for (const Case& c : std::vector<Case>{{"sync", "Nonogram"}, {"0.7", "MapClassic"}}) {
        SCOPED_TRACE(c.failAt);
        GameServices::Clear();
        // Makes the player new again for each case. Otherwise the second case could reach the
        // classic map because of the first one's stored data and not because of its own failure.
        std::filesystem::remove(data.Path() / "GamePersistence.db");
        std::shared_ptr<StartupTest::ScriptedInitialization> sequence;
        GameInitializationGraphics::CreateSequence = [&] {
            // The test shares ownership, so it can still question the sequence after the start-up
            // scene has gone.
            sequence = std::make_shared<StartupTest::ScriptedInitialization>(c.failAt);
            return sequence;
        };
        EXPECT_EQ(StartUp(), c.firstScene);
        ASSERT_NE(sequence, nullptr);
        // A failure at "sync" leaves the initialization incomplete, while one at "0.7" comes after
        // it was marked complete; the first scene opens either way.
        EXPECT_EQ(sequence->InitializationComplete(), c.failAt != "sync");
        Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");
        Pump([] { return !Loaded("Nonogram"); });
    }
}

TEST_F(StartupScreenTest, AConstructionFailureStillLeadsToTheClassicMap) {
    // The return type is spelled out because the body only throws: it would be deduced as void,
    // which does not fit the factory's type.
    GameInitializationGraphics::CreateSequence = []() -> std::shared_ptr<Quintara::Initialization::GameInitialization> {
        throw std::runtime_error("no sequence");
    };
    // Without the sequence nothing registered a scene loader; the engine opens the map itself.
    EXPECT_EQ(StartUp(), "MapClassic");
    // The exception's own message ends up in the log line, which shows that it was caught and did
    // not stop the start-up.
    EXPECT_EQ(log.Count("Start-up ended early: no sequence"), 1);
    EXPECT_EQ(log.Count("No scene loader registered; opening map-classic/MapClassic directly"), 1);
}

TEST_F(StartupScreenTest, ADownloadPromptThatCannotOpenIsNotWaitedFor) {
    auto remoteConfig = std::make_shared<FakeRemoteConfig>();
    // The flag asks for the prompt, so only the missing popup scene can be the reason it is
    // skipped.
    remoteConfig->values["AskDLCDownloadRemoteConfig"] = R"({"IsEnabled":"true"})";
    GameServices::RegisterService<KVKit::IRemoteConfig>(remoteConfig);
    // The test rests on this: with the popup registered, the sequence would wait for an answer
    // that nobody gives here.
    ASSERT_FALSE(Engine::SceneManager::HasScene("popup-want-cloudsync", "PopupDownloadDLC"));
    EXPECT_EQ(StartUp(), "Nonogram");
    EXPECT_EQ(log.Count("The download prompt is not available; not asking"), 1);
}

TEST_F(StartupScreenTest, TheDownloadPromptHoldsTheSequenceUntilThePlayerConfirms) {
    // The scene needs the real popup component, because the test answers through it further down.
    Engine::SceneManager::RegisterScene("popup-want-cloudsync", "PopupDownloadDLC", [](Engine::Scene&) {
        Engine::GameObject::Create("Popup")->AddComponent<Quintara::Initialization::PopupDownloadDLC>();
    });
    auto remoteConfig = std::make_shared<FakeRemoteConfig>();
    remoteConfig->values["AskDLCDownloadRemoteConfig"] = R"({"IsEnabled":"true"})";
    GameServices::RegisterService<KVKit::IRemoteConfig>(remoteConfig);
    std::shared_ptr<StartupTest::ScriptedInitialization> sequence;
    GameInitializationGraphics::CreateSequence = [&] {
        sequence = std::make_shared<StartupTest::ScriptedInitialization>();
        return sequence;
    };
    Engine::SceneManager::LoadSceneAsync(GameInitializationScene::kBundleName, GameInitializationScene::kSceneName);
    ASSERT_TRUE(Pump([] { return Loaded("PopupDownloadDLC"); }));
    // Sixty further frames give the sequence ample chance to start wrongly; an empty step list
    // afterwards shows that the prompt holds it back.
    Engine::Testing::StepFrames(runtime, 60);
    // The sequence is already built while the prompt is open, only not started. The assertion also
    // guards the dereference that follows.
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(sequence->steps.empty()) << "the sequence waits for the answer";

    Engine::FindObjectOfType<Quintara::Initialization::PopupDownloadDLC>()->Continue();
    EXPECT_TRUE(Pump(AtFirstScene));
    EXPECT_FALSE(Loaded("PopupDownloadDLC"));
    // All ten scripted steps run after the answer, so the prompt delays the sequence without
    // cutting any of it. The number must change with the steps the scripted sequence records.
    EXPECT_EQ(sequence->steps.size(), 10u);
}

}  // namespace
