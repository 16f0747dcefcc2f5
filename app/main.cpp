// The game binary: reads the command line, opens the window (or an off-screen one), runs the
// frame loop and shows the boot scene.
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "app/BootScene.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiSystem.h"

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

    try {
        Engine::Application::Configure({options.dataDir, std::nullopt});
        Engine::Application::PersistentDataPath();  // created now, so a bad folder stops the start
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quintara: %s\n", e.what());
        return 1;
    }

    Engine::Runtime runtime;
    runtime.SetTargetFrameRate(60);
    std::unique_ptr<Engine::SdlRenderer> renderer;
    try {
        renderer = std::make_unique<Engine::SdlRenderer>(Engine::SdlRendererOptions{"Quintara", 540, 960, options.headless});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quintara: %s\n", e.what());
        return 1;
    }
    Engine::UiSystem ui(*renderer, renderer->Window());
    ui.Attach(runtime);

    // Runs after the UI's input hook, so a quit asked for by closing the window is seen here and
    // the screenshot still catches this last frame.
    runtime.AddInputHook([&] {
        const bool last = (options.frames && Engine::Time::frameCount >= *options.frames) || runtime.IsQuitRequested();
        if (last && options.screenshot) renderer->RequestScreenshot(*options.screenshot);
        if (last) runtime.RequestQuit();
    });

    Quintara::BootScene::Register(QUINTARA_VERSION);
    Engine::SceneManager::LoadSceneAsync(Quintara::BootScene::kBundleName, Quintara::BootScene::kSceneName);
    runtime.Run();

    if (options.screenshot && !renderer->ScreenshotWritten()) {
        std::fprintf(stderr, "quintara: the screenshot %s was not written\n", options.screenshot->c_str());
        return 1;
    }
    return 0;
}
