// The game binary: reads the command line, checks and locks the data folder, opens the window
// (or an off-screen one), wires the HTTP client and the developer overlays, and opens the
// bootstrap scene, from which the framework and the game's start-up take over; then runs the
// frame loop.
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "app/BootScene.h"
#include "app/StartupMarks.h"
#include "content/bundles/BundleResources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeferredAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVSettings.h"
#include "framework/debug/DebugOverlay.h"
#include "framework/log/RemoteLogShipper.h"
#include "framework/net/WebRequests.h"
#include "framework/util/Utils.h"
#include "persistence/files/DataFolderLock.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/LibraryDatabase.h"
#include "presentation/ostrellocalization/LocalizationMigration.h"

namespace {

// The longest name of a database file the game opens in its data folder.
std::string LongestDatabaseFile() {
    std::string longest;
    for (std::string name : {std::string(Quintara::Persistence::DatabaseUtils::GamePersistenceDB) + ".db",
                             std::string(Quintara::Persistence::LibraryDatabase::Name) + ".db",
                             std::string(OstrelLocalization::Persistence::LocalizationMigration::DATABASE_FILE)})
        if (name.size() > longest.size()) longest = std::move(name);
    return longest;
}

#ifdef __GLIBC__
// The frame loop runs on one thread and the workers only read files and requests, so one heap
// serves them all rather than a heap for each. Blocks of 16 KiB and more (decoded pictures, file
// reads, glyph surfaces) come from their own mappings, which go back when freed instead of leaving
// holes in the heap: together about a megabyte less held at the level screen. Set before the
// static objects of the program are built, so that their blocks are placed the same way.
__attribute__((constructor(101))) void TuneAllocator() {
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = Quintara::AppOptions::Parse(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "quintara: %s\n%s", parsed.error.c_str(), Quintara::AppOptions::Usage("quintara").c_str());
        return 2;
    }
    const Quintara::AppOptions& options = parsed.options;
    if (options.help) {
        std::fputs(Quintara::AppOptions::Usage("quintara").c_str(), stdout);
        return 0;
    }

    // Held until the process ends: a second game process on the same folder stops at its start.
    std::optional<Quintara::Persistence::DataFolderLock> folderLock;
    try {
        Engine::Application::Configure({.dataDir = options.dataDir,
                                        .version = std::string(QUINTARA_VERSION),
                                        .builtContentDir = std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR),
                                        .generatedAudioDir = std::filesystem::path(QUINTARA_GENERATED_AUDIO_DIR)});
        // Created and checked now, so a folder that cannot hold the game's files stops the start.
        const std::filesystem::path& folder = Engine::Application::PersistentDataPath();
        Quintara::Persistence::PersistentDataFolder::CheckCanHoldFiles(folder, LongestDatabaseFile());
        folderLock.emplace(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quintara: %s\n", e.what());
        return 1;
    }

    Engine::Runtime runtime;
    runtime.SetTargetFrameRate(60);
    std::unique_ptr<Engine::SdlRenderer> renderer;
    try {
        renderer =
            std::make_unique<Engine::SdlRenderer>(Engine::SdlRendererOptions{"Quintara", 540, 960, options.headless});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quintara: %s\n", e.what());
        return 1;
    }
    // The window shows the boot screen's background at once, instead of whatever it holds until
    // the boot scene's first frame, which comes after the framework's first start-up steps.
    renderer->BeginFrame(Quintara::BootScene::kBackground);
    renderer->EndFrame();
    KVKit::Utils::SetCommandLineArgs(std::vector<std::string>(argv, argv + argc));
    // Hosts, tokens and service keys come from the environment or this file, never from the code.
    KVKit::KVSettings::SetSettingsFile(Engine::Application::PersistentDataPath() / "settings.json");

    // Sound goes to the default output; off screen, or without an output, the game plays silently.
    // The output opens on a worker thread: the start goes on meanwhile, and the music asked for
    // before it is there is heard once it is.
    std::unique_ptr<Engine::IAudioDevice> audioDevice;
    // At the rate and layout the content build makes the game's sounds in (44.1 kHz, mono), so
    // that they play without conversion: no conversion work, no conversion buffers as they are
    // decoded, and each decoded sound held once (an output that takes only stereo gets stereo).
    // Buffers of 2048 frames (46 ms): the audio thread wakes 21 times a second while music plays,
    // half as often as with 1024, and a tap's sound still starts within one buffer.
    if (options.headless)
        audioDevice = std::make_unique<Engine::NullAudioDevice>();
    else
        audioDevice = std::make_unique<Engine::DeferredAudioDevice>(
            []() -> std::unique_ptr<Engine::IAudioDevice> { return Engine::SdlAudioDevice::Open(44100, 1, 2048); });
    Engine::AudioSystem audio(std::move(audioDevice));
    audio.AttachTo(runtime);

    // One HTTP client for the backend requests, moved on in the frame loop's poll phase.
    auto http = std::make_shared<Engine::HttpClient>();
    KVKit::WebRequests::SetHttpClient(http);
    runtime.AddPollHook([http] { http->Update(); });

    // Debug builds draw the developer panels over the game and may ship their log to a remote
    // intake (only when its address and token are set). A release binary carries none of it.
    std::unique_ptr<KVKit::DebugOverlay> overlay;
    std::unique_ptr<KVKit::RemoteLogShipper> logShipper;
#ifndef NDEBUG
    overlay = std::make_unique<KVKit::DebugOverlay>(*renderer);
    logShipper = std::make_unique<KVKit::RemoteLogShipper>(&runtime);
#endif
    Engine::IRenderer& uiRenderer = overlay ? static_cast<Engine::IRenderer&>(*overlay) : *renderer;
    Engine::UiSystem ui(uiRenderer, renderer->Window());
    ui.Attach(runtime);
    if (overlay) overlay->Attach(ui);  // presses on a panel stay off the game
    // After the UI's hook, which presents the frame: the start-up measure's marks of the first scenes.
    Quintara::StartupMarks::Attach(runtime);

    // Runs after the UI's input hook, so a quit asked for by closing the window is seen here and
    // the screenshot still catches this last frame.
    runtime.AddInputHook([&] {
        // A run of a given number of frames runs them at the frame rate, resting in none.
        if (options.frames) runtime.RequestFrame();
        const bool last = (options.frames && Engine::Time::frameCount >= *options.frames) || runtime.IsQuitRequested();
        if (last && options.screenshot) uiRenderer.RequestScreenshot(*options.screenshot);
        if (last) runtime.RequestQuit();
    });

    Quintara::BootScene::Register(QUINTARA_VERSION);
    Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
    runtime.Run();
    // Loads still running when the game closes never end; what awaits them goes now.
    Quintara::Content::BundleResources::AbandonPendingRequests();

    if (options.screenshot && !uiRenderer.ScreenshotWritten()) {
        std::fprintf(stderr, "quintara: the screenshot %s was not written\n", options.screenshot->c_str());
        return 1;
    }
    return 0;
}
