/*
 * Gives the popup tests a running game without a window or a sound device. SetUp builds it from
 * the bottom up: engine systems, audio files, scene registrations, the map scene, and then the
 * services, which go into the global GameServices. Tests drive it with Open, RunUntilOpen,
 * PressBack and Frames, and ask Unlocked and BackKeyActions whether a popup has given back what it
 * took. TearDown empties the service locator while the runtime still exists.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/AudioTestSupport.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/KVBackKeyManager.h"
#include "presentation/audio/AudioGameService.h"
#include "presentation/audio/KVAudio.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "startup/scenes/BackKeyLocker.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/scenes/TouchLocker.h"
#include "startup/services/GameServices.h"

namespace PopupTesting {

using Engine::Testing::kFrame;

// The game as popups see it, on the manual clock: a map screen loaded through the real scene
// loader, the real touch and back-key lockers, the back-key manager fed by injected key presses,
// and the audio service over the null device with the two popup sounds. Two plain popups,
// "popup-a"/"PopupA" and "popup-b"/"PopupB", are registered beside the game's own.
class PopupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The preferences the popups change (the language, the sound) go to this test's folder.
        Engine::Application::Configure({.dataDir = temp.Path()});
        Engine::Debug::SetEcho(false);
        ui.Attach(runtime);
        audioSystem = std::make_unique<Engine::AudioSystem>(std::make_unique<Engine::NullAudioDevice>());
        audioSystem->AttachTo(runtime);
        // Written before the audio module is initialized further down, so that its configuration
        // and clip are in place.
        WriteAudioAssets();

        Engine::SceneManager::RegisterScene("map-classic", "MapClassic",
                                            [](Engine::Scene&) { Engine::GameObject::Create("MapRoot"); });
        for (const char* name : {"A", "B"}) {
            const std::string bundle = std::string("popup-") + char(std::tolower(name[0]));
            const std::string scene = std::string("Popup") + name;
            // The names are captured by value because the builder runs when the scene is loaded,
            // after this loop's strings are gone.
            Engine::SceneManager::RegisterScene(bundle, scene, [bundle, scene](Engine::Scene&) {
                auto* root = Engine::GameObject::Create(scene);
                auto* popup = root->AddComponent<Quintara::Popups::PopupBaseGraphics>();
                Quintara::Popups::PopupScenes::BuildFrame(*root, *popup, bundle, scene);
            });
        }
        Quintara::Popups::PopupScenes::RegisterScenes();
        // The map goes in through SceneManager itself; the loader is made afterwards and told the
        // map's name, which tests find at the bottom of its scene stack.
        Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");
        Frames(1);

        using namespace Quintara::SceneManagement;
        using Quintara::ServiceLocator::GameServices;
        // The fixture keeps the concrete objects so that tests can read their state; the same
        // objects are registered under their interfaces.
        touch = std::make_shared<TouchLocker>();
        backKey = std::make_shared<BackKeyLocker>();
        loader = std::make_shared<SceneLoader>("MapClassic");
        GameServices::RegisterService<ITouchLocker>(touch);
        GameServices::RegisterService<IBackKeyLocker>(backKey);
        GameServices::RegisterService<ISceneLoader>(loader);
        module = std::make_shared<Quintara::Audio::KVAudio>(std::vector<std::filesystem::path>{temp / "clips"});
        module->Initialize();
        GameServices::RegisterService<Quintara::Audio::IAudioGameService>(
            std::make_shared<Quintara::Audio::AudioGameService>(module, nullptr, nullptr));
        // The back-key manager is a single shared instance, so whatever is registered by now is
        // the baseline that BackKeyActions subtracts.
        baseBackKeyActions = KVKit::KVBackKeyManager::Instance().Count();
    }
    void TearDown() override {
        module->Shutdown();
        if (touch) touch->Dispose();
        Quintara::ServiceLocator::GameServices::Clear();  // before the frame loop they live in
    }

    void WriteAudioAssets() {
        // The folders must exist first: an ofstream does not create them, and its failure to open
        // would go unnoticed here.
        std::filesystem::create_directories(temp / "resources/KVAudio");
        std::filesystem::create_directories(temp / "clips");
        std::ofstream(temp / "resources/KVAudio/Master.json")
            << R"({"$type": "AudioMixer", "groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}]})";
        // Both sounds use the same 0.1 second clip, and their group, SFX, is one that the mixer
        // above defines.
        std::ofstream(temp / "resources/KVAudio/Sounds.json") << R"({"$type": "KVAudioConfig", "audioEntries": [
            {"soundName": "snd_popup_in", "audioClips": ["blip"], "audioGroup": "SFX", "isLoop": false, "simultaneous": 2},
            {"soundName": "snd_popup_out", "audioClips": ["blip"], "audioGroup": "SFX", "isLoop": false, "simultaneous": 2}]})";
        AudioTest::WriteSquareWav(temp / "clips/blip.wav", 0.1, 8000);
        Engine::Resources::SetRoot(temp / "resources");
    }

    void Frames(int count) { Engine::Testing::StepFrames(runtime, count); }
    void PressBack() {
        // The press is queued first and handled by the one frame stepped here, so a press also
        // moves animations on by a frame.
        ui.Input().InjectBackKey();
        runtime.Step(kFrame);
    }
    // Asks the loader for the popup and runs frames until it exists.
    template <class T = Quintara::Popups::PopupBaseGraphics>
    T* Open(const std::string& bundle, const std::string& scene,
            std::shared_ptr<Quintara::SceneManagement::SceneArguments> args = nullptr) {
        loader->LoadScene(bundle, scene, Engine::LoadSceneMode::Additive, std::move(args));
        T* popup = nullptr;
        // The result is not checked: a popup that does not appear in time gives a null pointer,
        // which the caller has to test.
        runtime.RunUntil([&] { return (popup = Find<T>(scene)) != nullptr; }, 5, kFrame);
        return popup;
    }
    template <class T = Quintara::Popups::PopupBaseGraphics>
    T* Find(const std::string& scene) const {
        // Several popups can be loaded at once, so the scene name decides; null if none matches.
        for (auto* popup : Engine::FindObjectsOfType<T>(true))
            if (popup->sceneName == scene) return popup;
        return nullptr;
    }
    bool RunUntilOpen(Quintara::Popups::PopupBaseGraphics* popup) {
        // The popup may be destroyed while frames run. The Ref then becomes empty and the wait
        // ends with false instead of reading a dead object.
        Engine::Ref<Quintara::Popups::PopupBaseGraphics> ref(popup);
        return runtime.RunUntil([&] { return ref && ref->IsOpen(); }, 60, kFrame);
    }
    // Locks left over: none when every sequence gave back what it took.
    bool Unlocked() const {
        return !touch->IsLocked() && backKey->Locks() == 0 && KVKit::KVBackKeyManager::IsHandlingBackKey();
    }
    // With a baseline of 1 and two open popups, Count is 3 and this returns 2.
    int BackKeyActions() { return KVKit::KVBackKeyManager::Instance().Count() - baseBackKeyActions; }

    // The order of the members matters, as they are destroyed in reverse: the audio system and the
    // UI go before the renderer and the runtime they work with, and the temporary folder goes
    // last.
    Engine::Testing::TempDir temp;
    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    Engine::UiSystem ui{renderer};
    std::unique_ptr<Engine::AudioSystem> audioSystem;
    std::shared_ptr<Quintara::SceneManagement::TouchLocker> touch;
    std::shared_ptr<Quintara::SceneManagement::BackKeyLocker> backKey;
    std::shared_ptr<Quintara::SceneManagement::SceneLoader> loader;
    std::shared_ptr<Quintara::Audio::KVAudio> module;
    int baseBackKeyActions = 0;
};

}  // namespace PopupTesting
