#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/AudioTestSupport.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "framework/analytics/IUserPropertyManager.h"
#include "persistence/prefs/IPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "startup/services/GameServices.h"

namespace AudioTesting {

using MemoryPrefs = Quintara::Persistence::Testing::MemoryPlayerPrefs;

class RecordingProperties : public KVKit::IUserPropertyManager {
public:
    void SetUserProperty(const std::string& name, const std::string& value) override { values[name] = value; }
    void IncrementUserProperty(const std::string&, int) override {}
    std::map<std::string, std::string> values;
};

// The mixer of the game's shape: Master with BGM and SFX under it, their volumes exposed.
inline const char* kMixer = R"({"$type": "AudioMixer",
  "groups": [{"name": "Master"}, {"name": "BGM", "parent": "Master"}, {"name": "SFX", "parent": "Master"}],
  "exposed": {"BGMVolume": "BGM", "SFXVolume": "SFX"},
  "snapshots": [{"name": "Snapshot", "volumes": {"SFX": 0}}, {"name": "Quiet", "volumes": {"SFX": -20}}]})";

// A frame loop on the manual clock with the null audio device, and a resource folder and clip
// folder of its own in a temporary directory.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetEcho(false);
        audioSystem = std::make_unique<Engine::AudioSystem>(std::make_unique<Engine::NullAudioDevice>());
        audioSystem->AttachTo(runtime);
        std::filesystem::create_directories(Folder());
        std::filesystem::create_directories(Clips());
        Engine::Resources::SetRoot(temp.Path() / "resources");
    }
    // The services go before the frame loop and the audio system they play on.
    void TearDown() override { Quintara::ServiceLocator::GameServices::Clear(); }

    std::filesystem::path Folder() const { return temp.Path() / "resources" / "KVAudio"; }
    std::filesystem::path Clips() const { return temp.Path() / "clips"; }

    void WriteAsset(const std::string& name, const std::string& json) const {
        std::ofstream(Folder() / (name + ".json")) << json;
    }
    void WriteClip(const std::string& name, double seconds) const {
        AudioTest::WriteSquareWav(Clips() / (name + ".wav"), seconds, 8000);
    }
    Engine::NullAudioDevice& Device() { return static_cast<Engine::NullAudioDevice&>(audioSystem->device()); }
    void Frames(int count, double dt = 0.05) { Engine::Testing::StepFrames(runtime, count, dt); }

    Engine::Testing::TempDir temp;
    Engine::Runtime runtime;
    std::unique_ptr<Engine::AudioSystem> audioSystem;
};

}  // namespace AudioTesting
