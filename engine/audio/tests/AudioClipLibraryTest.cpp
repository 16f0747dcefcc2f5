/*
 * Tests for finding sound clips by bare name in an ordered list of folders. Each test writes small
 * WAV files into a temporary folder, builds a library over it and checks what Load returns and
 * logs. The last test covers the default folder list, which depends on the application's
 * configuration.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Application.h"
#include "engine/testsupport/AudioTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

using AudioTest::WriteSquareWav;
using Engine::AudioClipLibrary;

TEST(AudioClipLibraryTest, FirstFolderWinsAndClipsAreKept) {
    Engine::Testing::TempDir dir;
    // The same name gets a different length in each folder, so the 0.3 seconds checked below can
    // only come from the first one.
    WriteSquareWav(dir / "packaged" / "snd_popup_in.wav", 0.3);
    WriteSquareWav(dir / "generated" / "snd_popup_in.wav", 0.1);
    WriteSquareWav(dir / "generated" / "bgm_main.wav", 0.2);
    AudioClipLibrary library({dir / "packaged", dir / "generated"});

    auto popup = library.Load("snd_popup_in");
    ASSERT_NE(popup, nullptr);
    EXPECT_NEAR(popup->length(), 0.3, 1e-3);
    // Compares pointers: the second Load must give the very same clip, not an equal one read
    // again.
    EXPECT_EQ(library.Load("snd_popup_in"), popup);
    ASSERT_NE(library.Load("bgm_main"), nullptr);
    EXPECT_NEAR(library.Load("bgm_main")->length(), 0.2, 1e-3);

    Engine::Testing::LogCapture log;
    EXPECT_EQ(library.Load("snd_missing"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no clip for sound \"snd_missing\""));
}

TEST(AudioClipLibraryTest, NamesThatCouldLeaveTheFoldersAreRefused) {
    Engine::Testing::TempDir dir;
    WriteSquareWav(dir / "secret.wav", 0.1);  // beside the searched folder
    WriteSquareWav(dir / "audio" / "ok.wav", 0.1);
    AudioClipLibrary library({dir / "audio"});
    for (const char* name : {"../secret", "..", ".", "", "sub/ok", "sub\\ok", "/tmp/x", "a\nb"}) {
        // A new capture for each name, so one name's refusal cannot satisfy the check for the
        // next.
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(AudioClipLibrary::IsValidName(name)) << name;
        EXPECT_EQ(library.Load(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "refused sound name")) << name;
    }
    EXPECT_TRUE(AudioClipLibrary::IsValidName("loc_zuvo_1_line"));
    // A plain name still loads, so the refusals above were not caused by a folder that could not
    // be read.
    EXPECT_NE(library.Load("ok"), nullptr);
}

TEST(AudioClipLibraryTest, DefaultFoldersLookInPackagedDataThenTheBuildTree) {
    Engine::Application::Configure({.generatedAudioDir = std::filesystem::path(QUINTARA_GENERATED_AUDIO_DIR)});
    const auto folders = AudioClipLibrary::DefaultFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].filename(), "audio");
    EXPECT_EQ(folders[1].filename(), "generated-audio");

    // Without a folder of generated sounds (an installed game) only the packaged one is searched.
    Engine::Application::Configure({});
    EXPECT_EQ(AudioClipLibrary::DefaultFolders(), std::vector<std::filesystem::path>{folders[0]});
}
