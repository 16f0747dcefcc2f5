#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/BootScene.h"
#include "app/PlaceholderFirstScene.h"
#include "economy/KVShop.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVFirebase.h"
#include "framework/app/KVInitialization.h"
#include "framework/log/LogManagement.h"
#include "framework/pool/KVInstanceManager.h"
#include "framework/remoteconfig/RemoteConfigSystem.h"
#include "persistence/files/PersistentDataFolder.h"
#include "platform/HostedBackendApp.h"
#include "presentation/localization/Localization.h"
#include "startup/boot/GameInitialization.h"
#include "startup/services/GameServices.h"

namespace {

// What one run of the game showed: the scene it ended on, the console in order and the texts
// of its last frame.
struct BootRun {
    std::string firstScene;
    std::vector<std::string> console;
    std::vector<std::string> texts;
};

void ResetProcessState() {
    KVKit::KVInitialization::SetGameHooks(nullptr, nullptr);
    KVKit::KVApp::ResetForTesting();
    KVKit::KVFirebase::ResetForTesting();
    Platform::HostedBackendApp::ResetForTesting();
    KVKit::RemoteConfigSystem::ResetCache();
    KVKit::BuildConfig::ResetCache();
    KVKit::KVInstanceManager::Instance().Forget();
    KVKit::LogManagement::DestroyHistory();
    Quintara::ServiceLocator::GameServices::Clear();
    Quintara::Economy::KVShop::ResetForTesting();
    OstrelLocalization::UI::Localization::Dispose();
    Quintara::Initialization::GameInitialization::SetServiceCreators({});
    Quintara::Initialization::GameInitialization::SetLocalizationLoader(nullptr);
}

// The game's options as main() sets them in the build tree, over the given data folder.
Engine::ApplicationOptions GameOptions(const std::filesystem::path& dataDir) {
    return {.dataDir = dataDir,
            .packagedDataDir = std::filesystem::path(QUINTARA_TEST_ASSETS),
            .version = std::string("1.2.3"),
            .builtContentDir = std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR),
            .generatedAudioDir = std::filesystem::path(QUINTARA_GENERATED_AUDIO_DIR)};
}

// Boots the real game off screen on the manual clock, from the bootstrap scene to its first
// scene, over the given data folder; everything of the run is gone when it returns.
BootRun Boot(const std::filesystem::path& dataDir) {
    ResetProcessState();
    Engine::Application::Configure(GameOptions(dataDir));
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Resources::SetRoot({});
    BootRun run;
    Engine::Debug::SetEcho(false);
    const int token =
        Engine::Debug::AddListener([&](Engine::LogType, const std::string& text) { run.console.push_back(text); });
    {
        Engine::Runtime runtime;
        Engine::NullRenderer renderer{540, 960};
        Engine::UiSystem ui{renderer};
        ui.Attach(runtime);
        Quintara::BootScene::Register("1.2.3");
        Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
        // Bundle files are read on a worker thread: each frame also leaves it some wall-clock time.
        const bool arrived = Engine::Testing::RunUntilAnswered(
            runtime,
            [] {
                return !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
                       (Engine::SceneManager::IsSceneLoaded("Nonogram") ||
                        Engine::SceneManager::IsSceneLoaded("MapClassic"));
            },
            3000, Engine::Testing::kFrame, std::chrono::microseconds(500));
        if (arrived) {
            run.firstScene = Engine::SceneManager::IsSceneLoaded("Nonogram") ? "Nonogram" : "MapClassic";
            runtime.Step(1.0 / 60.0);
            for (const auto& c : renderer.Commands())
                if (c.kind == Engine::NullRenderer::Command::Kind::Text) run.texts.push_back(c.text);
        }
        Quintara::ServiceLocator::GameServices::Clear();  // the game database closes with its run
    }
    Engine::Debug::RemoveListener(token);
    Engine::Debug::SetEcho(true);
    ResetProcessState();
    Engine::Resources::SetRoot({});
    return run;
}

// The positions of the lines containing each part, in order; -1 for a missing one.
std::vector<long> Positions(const std::vector<std::string>& console, const std::vector<std::string>& parts) {
    std::vector<long> positions;
    for (const auto& part : parts) {
        auto it = std::find_if(console.begin(), console.end(),
                               [&](const std::string& line) { return line.find(part) != std::string::npos; });
        positions.push_back(it == console.end() ? -1 : static_cast<long>(it - console.begin()));
    }
    return positions;
}

TEST(BootTest, ANewPlayerReachesTheTutorialLevelAndTheNextStartTheClassicMap) {
    Engine::Testing::TempDir data;

    const BootRun first = Boot(data.Path());
    ASSERT_EQ(first.firstScene, "Nonogram");
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "GamePersistence.db"));
    // The framework's modules, the real ones of the game's folders where they exist, start one
    // after the other in the fixed order, the shop's after them; then the game's start-up loads
    // the texts (as its scene opens) and says which first scene it chose and why.
    const std::vector<std::string> order = {
        "[SceneManager] Loaded scene \"Boot\"",
        "Module initialized: DLCManagerPlaceholder",
        "Module initialized: PrivacyPolicy",
        "Module initialized: KVRemoteConfig",
        "Module initialized: Session",
        "Module initialized: AudioAnalyticsHandler",
        "Module initialized: KVAuthPlaceholder",
        "Module initialized: KVSaveArchive",
        "Module initialized: KVLocalSave",
        "Module initialized: KVAudio",
        "Module initialized: KVRealWorldClocks",
        "Module initialized: KVSocialPlaceholder",
        "Module initialized: KVLoginPlaceholder",
        "Module initialized: Rating",
        "Module initialized: CreditManagerPlaceholder",
        "[KVApp] initialization time",
        "[Localization] Loaded General from default-localization: ",
        "[SceneManager] Loaded scene \"GameInitialization\"",
        "[GameInitialization] First play: no onboarding row was found",
        "First scene: the first level of First_Steps (nonogram/Nonogram), because this start-up created the first-play",
        "[SceneManager] Loaded scene \"Nonogram\"",
    };
    const auto positions = Positions(first.console, order);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_GE(positions[i], 0) << order[i];
        if (i > 0) {
            EXPECT_GT(positions[i], positions[i - 1]) << order[i] << " after " << order[i - 1];
        }
    }
    for (const auto& line : first.console) {
        if (line.find("[Localization] Loaded") != std::string::npos) {
            EXPECT_EQ(line.find(": 0 keys"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(first.texts, (std::vector<std::string>{"Quintara", Quintara::PlaceholderFirstScene::kTutorialCaption}));

    // The same data folder now holds the first-play row.
    const BootRun second = Boot(data.Path());
    ASSERT_EQ(second.firstScene, "MapClassic");
    const auto again =
        Positions(second.console, {"Module initialized: Rating",
                                   "[GameInitialization] Returning player: the first-play onboarding row exists",
                                   "First scene: the classic map (map-classic/MapClassic)"});
    EXPECT_GE(again[0], 0);
    EXPECT_GT(again[1], again[0]);
    EXPECT_GT(again[2], again[1]);
    EXPECT_EQ(second.texts,
              (std::vector<std::string>{"Quintara", Quintara::PlaceholderFirstScene::kClassicMapCaption}));
}

TEST(BootTest, TheBootstrapSceneShowsTheNameAndTheVersionWhileTheFrameworkStarts) {
    Engine::Testing::TempDir data;
    ResetProcessState();
    Engine::Application::Configure(GameOptions(data.Path()));
    Quintara::Persistence::PersistentDataFolder::Set({});
    Engine::Debug::SetEcho(false);
    {
        Engine::Runtime runtime;
        Engine::NullRenderer renderer{540, 960};
        Engine::UiSystem ui{renderer};
        ui.Attach(runtime);
        Quintara::BootScene::Register("1.2.3");
        Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
        ASSERT_TRUE(
            runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded(Quintara::BootScene::kSceneName); }, 10));
        runtime.Step(1.0 / 60.0);
        std::vector<std::string> texts;
        for (const auto& c : renderer.Commands())
            if (c.kind == Engine::NullRenderer::Command::Kind::Text) texts.push_back(c.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"Quintara", "Version 1.2.3"}));
        // The title sits in the upper half of the screen, the version below it.
        const auto& commands = renderer.Commands();
        ASSERT_GE(commands.size(), 3u);
        EXPECT_LT(commands[1].rect.y + commands[1].rect.height / 2, 480);
        EXPECT_GT(commands[2].rect.y, commands[1].rect.y);
        Quintara::ServiceLocator::GameServices::Clear();
    }
    Engine::Debug::SetEcho(true);
    ResetProcessState();
}

}  // namespace
