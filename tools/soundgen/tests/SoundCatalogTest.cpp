/*
 * Checks the sound catalog from its list of names down to the bytes on disk. Most tests generate
 * the full set into a temporary directory and read it back, both through the engine's clip loader
 * and as raw bytes, so the generator and the loader must agree on the format. The last test feeds
 * the WAV encoder by hand to fix its clamping, rounding and byte order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/testsupport/TempDir.h"
#include "tools/soundgen/SoundCatalog.h"
#include "tools/soundgen/WavWriter.h"

using Quintara::Tools::SoundCatalog;
using Quintara::Tools::SoundSynth;

namespace {

// A file that cannot be opened gives an empty vector, so callers first assert that generating
// succeeded.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The names the game's code and configurations play; each must have its clip.
TEST(SoundCatalogTest, EveryNameTheGamePlaysHasOneClip) {
    // The sets must match exactly: a new catalog entry fails the test until its name is added
    // here, just as a missing clip does.
    const std::set<std::string> expected = {"snd_popup_in",
                                            "snd_popup_out",
                                            "snd_booster_present",
                                            "snd_booster_tile_highlight",
                                            "snd_booster_selection_close",
                                            "snd_booster_selection_rotate",
                                            "snd_booster_scatteredtiles_use",
                                            "snd_ingame_hint_lottery_seq",
                                            "snd_ingame_hint_complete",
                                            "snd_booster_chooseline_button_in",
                                            "snd_booster_chooseline_show",
                                            "snd_booster_errorscan_noerror",
                                            "snd_booster_errorscan_error",
                                            "loc_zuvo_1_line",
                                            "loc_zuvo_2_line",
                                            "snd_cell_pencil",
                                            "snd_cell_cross",
                                            "snd_cell_clean",
                                            "snd_coin_collect",
                                            "snd_coin_counter",
                                            "snd_map_crown",
                                            "bgm_main"};
    std::set<std::string> names;
    // A set would hide duplicates, so the result of each insert is checked; two entries with one
    // name would also write the same file.
    for (const auto& e : SoundCatalog::Entries()) EXPECT_TRUE(names.insert(e.name).second) << "twice: " << e.name;
    EXPECT_EQ(names, expected);
}

TEST(SoundCatalogTest, GeneratedFilesLoadAsClipsOfSensibleShape) {
    Engine::Testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(SoundCatalog::Generate(dir / "out", error)) << error;

    std::ifstream manifest(dir / "out" / "manifest.txt");
    std::string line;
    int lines = 0;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string name, file;
        double seconds = 0;
        // Splitting on whitespace works because names and file names contain no spaces.
        fields >> name >> file >> seconds;
        ++lines;
        const bool music = name.starts_with("bgm_");
        auto clip = Engine::AudioClip::LoadFromFile(dir / "out" / file);
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->frequency(), SoundSynth::kRate);
        // The manifest prints seconds with six significant digits, well within this tolerance.
        EXPECT_NEAR(clip->length(), seconds, 1e-3) << name;
        if (music)
            EXPECT_GE(clip->length(), 4.0) << name;
        else
            EXPECT_TRUE(clip->length() > 0.02 && clip->length() < 2.0) << name;

        // 16-bit mono samples after the 44-byte header: loud enough, never clipped, and
        // starting and ending on silence (so effects do not click and the music loops cleanly).
        const auto bytes = ReadAll(dir / "out" / file);
        int peak = 0;
        std::vector<int> samples;
        // Joins the low and high byte and lets the 16-bit cast restore the sign: FF FF becomes
        // 65535 and then -1. The i + 1 test keeps a stray odd byte from being read as half a
        // sample.
        for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
            samples.push_back(std::int16_t(bytes[i] | bytes[i + 1] << 8));
        for (int s : samples) peak = std::max(peak, std::abs(s));
        // The recipes normalize to 0.6 or 0.7, a peak of about 19660 or 22937, between the limits
        // of 8191 and 32767.
        EXPECT_GT(peak, 32767 / 4) << name;
        EXPECT_LT(peak, 32767) << name;
        // 200 is about 0.6% of full scale, which leaves room for a last sample taken just before
        // the release reaches 0.
        EXPECT_LT(std::abs(samples.front()), 200) << name;
        EXPECT_LT(std::abs(samples.back()), 200) << name;
    }
    // Without this count an empty or missing manifest would pass, as the loop would never run.
    EXPECT_EQ(lines, int(SoundCatalog::Entries().size()));
}

// Every sound is synthesized anew for each folder, so a seed taken from the clock or state kept
// between runs would show up as differing bytes.
TEST(SoundCatalogTest, OutputIsIdenticalFromRunToRun) {
    Engine::Testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(SoundCatalog::Generate(dir / "a", error)) << error;
    ASSERT_TRUE(SoundCatalog::Generate(dir / "b", error)) << error;
    for (const auto& e : SoundCatalog::Entries())
        EXPECT_EQ(ReadAll(dir / "a" / (e.name + ".wav")), ReadAll(dir / "b" / (e.name + ".wav"))) << e.name;
}

TEST(SoundCatalogTest, UnwritableFolderFails) {
    Engine::Testing::TempDir dir;
    // A regular file in the place of a parent folder makes creation fail whatever rights the user
    // has, which a read-only folder would not ensure.
    std::ofstream(dir / "file") << "x";
    std::string error;
    EXPECT_FALSE(SoundCatalog::Generate(dir / "file" / "sub", error));
    EXPECT_NE(error.find("cannot"), std::string::npos);
}

TEST(WavWriterTest, ClampsAndEncodesLittleEndianPcm) {
    const auto bytes = Quintara::Tools::WavWriter::Encode({0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f}, 8000, 2);
    auto clip = Engine::AudioClip::LoadFromMemory("w", bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    // Six values in two channels make three samples per channel.
    EXPECT_EQ(clip->samples(), 3);
    // 2 and -2 are clamped to the same results as 1 and -1; 0.5 gives 16383.5, which rounds away
    // from zero to 16384.
    const std::vector<int> expected = {0, 32767, -32767, 32767, -32767, 16384};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::int16_t(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8), expected[i]) << i;
}
