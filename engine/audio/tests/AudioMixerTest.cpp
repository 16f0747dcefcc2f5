/*
 * Checks mixer descriptions parsed from JSON: decibel conversion, group lookup and gain, exposed
 * parameters, snapshot transitions, and the errors that bad descriptions log. Most tests parse the
 * same small description afresh and then steer it by name, through a parameter or a snapshot. A
 * group's level comes from the snapshots unless an exposed parameter overrides it, and its gain
 * also takes in the groups above it. Time moves only when a test passes it in, either straight to
 * the mixer or by stepping a runtime that an audio system is attached to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/AudioTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

using Engine::AudioMixer;
using Engine::AudioMixerGroup;

namespace {

// The numbers the tests rely on: SFX has a default of -6 that the first snapshot overrides with 0,
// "Ducked" names BGM but leaves SFX out, and "Quiet" moves both by different amounts. UI is
// neither exposed nor named in a snapshot, so its gain changes only through its parent SFX.
constexpr const char* kMaster = R"({
  "groups": [ {"name": "Master"},
              {"name": "BGM", "parent": "Master"},
              {"name": "SFX", "parent": "Master", "volume": -6},
              {"name": "UI", "parent": "SFX"} ],
  "exposed": { "BGMVolume": "BGM", "SFXVolume": "SFX" },
  "snapshots": [ {"name": "Snapshot", "volumes": {"BGM": 0, "SFX": 0}},
                 {"name": "Ducked", "volumes": {"BGM": -20}},
                 {"name": "Quiet", "volumes": {"BGM": -40, "SFX": -10}} ]
})";

// Parses anew on each call, so a parameter or transition left behind by one test does not reach
// the next.
std::shared_ptr<AudioMixer> Master() {
    auto mixer = AudioMixer::Parse("Master", kMaster);
    EXPECT_NE(mixer, nullptr);
    return mixer;
}

// The group's own level in dB, without its parents; Gain() is the one that includes them. A name
// that matches no group makes at(0) throw, which fails the test.
float VolumeOf(const AudioMixer& mixer, const char* group) { return mixer.FindMatchingGroups(group).at(0)->volumeDb(); }

}  // namespace

TEST(AudioMixerTest, DecibelConversions) {
    struct Case {
        float db;
        float linear;
    };
    // -6.0206 dB is 10^(-6.0206/20) = 0.5. The ends are clamped: -80 and below count as silence,
    // and 40 dB gives 10, the same as 20 dB, where the formula alone would give 100.
    for (const Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{20, 10}, Case{-80, 0}, Case{-200, 0}, Case{40, 10}}) {
        EXPECT_NEAR(AudioMixerGroup::DecibelsToLinear(c.db), c.linear, 1e-4) << c.db;
    }
    EXPECT_NEAR(AudioMixerGroup::LinearToDecibels(0.5f), -6.0206f, 1e-3);
    EXPECT_EQ(AudioMixerGroup::LinearToDecibels(0.0f), -80.0f);
    // NaN must come out as silence, so that it cannot spread into the gains multiplied from it.
    EXPECT_EQ(AudioMixerGroup::DecibelsToLinear(std::nanf("")), 0.0f);
}

TEST(AudioMixerTest, GroupsFormPathsAndGainsMultiplyDownTheTree) {
    auto mixer = Master();
    EXPECT_EQ(mixer->outputAudioMixerGroup()->path(), "Master");
    struct Case {
        const char* subPath;
        std::vector<std::string> paths;
    };
    // A query may be one name or several joined by slashes, and may start below the root: "SFX/UI"
    // finds Master/SFX/UI. "Master" yields the root alone, not the groups under it.
    const std::vector<Case> cases = {
        {"BGM", {"Master/BGM"}},
        {"Master", {"Master"}},
        {"SFX/UI", {"Master/SFX/UI"}},
        {"Master/SFX", {"Master/SFX"}},
        {"FX", {}},  // only whole names match
        {"", {}},
        {"Missing", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        for (const auto& g : mixer->FindMatchingGroups(c.subPath)) paths.push_back(g->path());
        EXPECT_EQ(paths, c.paths) << c.subPath;
    }
    // The first snapshot is in force at load, so SFX starts at 0 dB rather than its -6 default.
    auto ui = mixer->FindMatchingGroups("UI").at(0);
    EXPECT_FLOAT_EQ(ui->Gain(), 1.0f);
    // Halving SFX halves UI as well: 1 (Master) * 0.5 (SFX) * 1 (UI) = 0.5.
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", -6.0206f));
    EXPECT_NEAR(ui->Gain(), 0.5f, 1e-4);
}

TEST(AudioMixerTest, ExposedParametersOverrideSnapshotsUntilCleared) {
    auto mixer = Master();
    float db = 1;
    ASSERT_TRUE(mixer->SetFloat("BGMVolume", 0.1f));
    ASSERT_TRUE(mixer->GetFloat("BGMVolume", db));
    EXPECT_FLOAT_EQ(db, 0.1f);

    // The snapshot still takes effect underneath the parameter, which is why clearing the
    // parameter below gives -20 and not the 0 from before.
    mixer->FindSnapshot("Ducked")->TransitionTo(0);
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), 0.1f);  // the parameter still rules
    ASSERT_TRUE(mixer->ClearFloat("BGMVolume"));
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), -20.0f);  // back to what the snapshots say

    // Clamping, and names that are not exposed.
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", -500));
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "SFX"), -80.0f);
    // A parent at the -80 floor silences its children completely, since its factor is exactly 0.
    EXPECT_FLOAT_EQ(mixer->FindMatchingGroups("UI").at(0)->Gain(), 0.0f);
    EXPECT_FALSE(mixer->SetFloat("SFXVolume", std::nanf("")));
    EXPECT_FALSE(mixer->SetFloat("Volume", 0));
    EXPECT_FALSE(mixer->GetFloat("Volume", db));
    EXPECT_FALSE(mixer->ClearFloat("Volume"));
    EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"BGMVolume", "SFXVolume"}));
}

TEST(AudioMixerTest, SnapshotTransitionsMoveLinearlyOnTheCallersClock) {
    auto mixer = Master();
    mixer->FindSnapshot("Quiet")->TransitionTo(2.0f);
    EXPECT_TRUE(mixer->IsTransitioning());
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), 0.0f);
    // A quarter of the 2 s has passed, so each group has gone a quarter of its way: BGM 0 to -40
    // is at -10, SFX 0 to -10 at -2.5.
    mixer->Update(0.5);
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), -10.0f);
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "SFX"), -2.5f);

    // A new transition starts from where the old one got to; groups it does not name stay.
    mixer->FindSnapshot("Ducked")->TransitionTo(1.0f);
    // Half of the 1 s from -10 to -20 gives -15. SFX stays at the -2.5 it had reached, as the new
    // transition replaces the old one.
    mixer->Update(0.5);
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), -15.0f);
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "SFX"), -2.5f);
    mixer->Update(10.0);  // overshooting ends exactly on the target
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), -20.0f);
    EXPECT_FALSE(mixer->IsTransitioning());

    // Zero time (and nonsense times) switch at once.
    for (float seconds : {0.0f, -1.0f, std::nanf("")}) {
        mixer->FindSnapshot(seconds == 0.0f ? "Snapshot" : "Ducked")->TransitionTo(seconds);
        EXPECT_FALSE(mixer->IsTransitioning());
    }
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), -20.0f);
    EXPECT_EQ(mixer->FindSnapshot("Nope"), nullptr);
}

TEST(AudioMixerTest, InvalidDescriptionsFailWithAnError) {
    struct Case {
        const char* why;
        const char* json;
        const char* message;
    };
    // Each entry breaks one rule, and its message is the part of the log text that names it.
    // Parents must be listed before their children, and a name may not hold a slash because
    // slashes separate the names in a path.
    const std::vector<Case> cases = {
        {"not json", "{", "parse"},
        {"no groups", R"({"groups": []})", "no groups"},
        {"two roots", R"({"groups": [{"name":"A"},{"name":"B"}]})", "has no parent"},
        {"parent after child", R"({"groups": [{"name":"A"},{"name":"B","parent":"C"},{"name":"C","parent":"A"}]})",
         "unknown parent"},
        {"duplicate group", R"({"groups": [{"name":"A"},{"name":"A","parent":"A"}]})", "twice"},
        {"slash in name", R"({"groups": [{"name":"A/B"}]})", "bad group name"},
        {"exposed to nothing", R"({"groups": [{"name":"A"}], "exposed": {"V": "Z"}})", "unknown group"},
        {"snapshot of nothing", R"({"groups": [{"name":"A"}], "snapshots": [{"name":"S","volumes":{"Z":0}}]})",
         "unknown group"},
        {"volume not a number", R"({"groups": [{"name":"A","volume":"loud"}]})", "not a number"},
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so an error logged by an earlier case cannot satisfy this one.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(AudioMixer::Parse("Bad", c.json), nullptr) << c.why;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.message)) << c.why;
    }
}

TEST(AudioMixerTest, LoadFromFileNamesMixerAfterStem) {
    Engine::Testing::TempDir dir;
    std::ofstream(dir / "Master.json") << kMaster;
    auto mixer = AudioMixer::LoadFromFile(dir / "Master.json");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->name(), "Master");
    EXPECT_EQ(mixer->groups().size(), 4u);
    Engine::Testing::LogCapture log;
    EXPECT_EQ(AudioMixer::LoadFromFile(dir / "Missing.json"), nullptr);
}

// A snapshot transition run by the audio system asks the frame loop for every frame while the
// volumes move, from the frame after it starts, and for none once they arrived.
TEST(AudioMixerTest, ATransitionAsksForFramesUntilItEnds) {
    Engine::Runtime runtime;
    Engine::AudioSystem system(std::make_unique<Engine::NullAudioDevice>());
    // Both this and AddMixer are needed: the system is the link through which the mixer's
    // transition reaches the runtime, and the steps below move the volumes without any call to
    // Update here.
    system.AttachTo(runtime);
    auto mixer = Master();
    system.AddMixer(mixer);
    constexpr double kDt = 1.0 / 64.0;  // exact in binary: a 0.25 s transition ends in frame 16
    runtime.Step(kDt);
    EXPECT_FALSE(runtime.FrameRequested()) << "a mixer at rest";

    mixer->FindSnapshot("Ducked")->TransitionTo(0.25f);
    EXPECT_TRUE(runtime.FrameRequested()) << "asked for as it starts, outside a frame";
    // Fifteen frames make 15/64 s, just short of 0.25 s, with BGM at -18.75; the step after the
    // loop completes the transition.
    for (int frame = 1; frame < 16; ++frame) {
        runtime.Step(kDt);
        ASSERT_TRUE(runtime.FrameRequested()) << "frame " << frame;
        ASSERT_GT(VolumeOf(*mixer, "BGM"), -20.0f) << "frame " << frame;
    }
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), -20.0f);
    EXPECT_FALSE(mixer->IsTransitioning());
    EXPECT_FALSE(runtime.FrameRequested()) << "the frame that ends it asks for no more";
    runtime.Step(kDt);
    EXPECT_FALSE(runtime.FrameRequested());

    // A transition of no time is done at once and asks for nothing.
    mixer->FindSnapshot("Quiet")->TransitionTo(0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(*mixer, "BGM"), -40.0f);
    runtime.Step(kDt);
    EXPECT_FALSE(runtime.FrameRequested());
    system.Detach();
}
