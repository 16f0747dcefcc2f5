#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/testsupport/AudioTestSupport.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

using Engine::AudioClip;

TEST(AudioClipTest, ReadsWavFacts) {
    struct Case {
        double seconds;
        int rate;
        int channels;
    };
    for (const Case c : {Case{0.5, 22050, 1}, Case{1.25, 48000, 2}, Case{0.01, 44100, 1}}) {
        auto clip = AudioClip::LoadFromMemory("c", AudioTest::SquareWav(c.seconds, c.rate, c.channels));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / c.rate);
    }
}

TEST(AudioClipTest, LoadFromFileNamesClipAfterStem) {
    Engine::Testing::TempDir dir;
    AudioTest::WriteSquareWav(dir / "snd_popup_in.wav", 0.2);
    auto clip = AudioClip::LoadFromFile(dir / "snd_popup_in.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "snd_popup_in");
    EXPECT_NEAR(clip->length(), 0.2, 1e-3);
}

// A WAV file is read up to its header when listed; its samples are read when first asked for,
// and a file gone or changed by then gives no bytes rather than other ones.
TEST(AudioClipTest, AFileClipReadsItsSamplesOnFirstUse) {
    Engine::Testing::TempDir dir;
    const auto file = dir / "snd_cell_pencil.wav";
    AudioTest::WriteSquareWav(file, 0.2);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    auto kept = AudioClip::LoadFromFile(file);
    auto removed = AudioClip::LoadFromFile(file);
    ASSERT_TRUE(kept && removed);
    EXPECT_EQ(kept->bytes(), onDisk);
    EXPECT_EQ(kept->bytes(), onDisk);  // read once
    ASSERT_TRUE(std::filesystem::remove(file));
    Engine::Testing::LogCapture log;
    EXPECT_TRUE(removed->bytes().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "gone or changed"));
    EXPECT_EQ(kept->bytes(), onDisk);

    // A file cut inside its samples is taken as the same bytes in memory are, not from its header.
    const std::vector<std::uint8_t> cutBytes(onDisk.begin(), onDisk.begin() + std::ptrdiff_t(onDisk.size() / 2));
    {
        std::ofstream cut(file, std::ios::binary);
        cut.write(reinterpret_cast<const char*>(cutBytes.data()), std::streamsize(cutBytes.size()));
    }
    const auto fromFile = AudioClip::LoadFromFile(file);
    const auto fromMemory = AudioClip::LoadFromMemory("cut", cutBytes);
    ASSERT_EQ(fromFile == nullptr, fromMemory == nullptr);
    if (fromFile) {
        EXPECT_EQ(fromFile->samples(), fromMemory->samples());
        EXPECT_LT(fromFile->samples(), kept->samples());
    }
}

// A device decodes a file clip from a read of its own, which the clip does not keep: the samples
// are then held once, decoded. A file changed since its header was read gives no bytes.
TEST(AudioClipTest, ADecodeReadsAFileClipWithoutTheClipKeepingTheBytes) {
    Engine::Testing::TempDir dir;
    const auto file = dir / "bgm_main.wav";
    auto clip = AudioTest::SquareFileClip(file, 0.2);
    ASSERT_TRUE(clip);
    const auto decoded = clip->BytesForDecode();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), std::filesystem::file_size(file));
    EXPECT_EQ(std::memcmp(decoded->data(), "RIFF", 4), 0);

    {
        std::ofstream grown(file, std::ios::binary | std::ios::app);
        grown << "more";
    }
    Engine::Testing::LogCapture log;
    EXPECT_TRUE(clip->BytesForDecode()->empty());
    EXPECT_TRUE(clip->bytes().empty()) << "the first read was not kept, so this one sees the change";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "gone or changed"));

    // A clip from memory hands out the bytes it holds.
    auto inMemory = AudioClip::LoadFromMemory("m", AudioTest::SquareWav(0.1, 44100, 1));
    ASSERT_TRUE(inMemory);
    EXPECT_EQ(inMemory->BytesForDecode()->data(), inMemory->bytes().data());
}

// The first page carries the Vorbis identification header; the last page's granule position
// is the stream's length in samples.
TEST(AudioClipTest, ReadsOggVorbisRateChannelsAndLength) {
    auto page = [](std::uint64_t granule, const std::vector<std::uint8_t>& body) {
        std::vector<std::uint8_t> p = {'O', 'g', 'g', 'S', 0, 0};
        for (int i = 0; i < 8; ++i) p.push_back(std::uint8_t(granule >> (8 * i)));
        p.resize(26, 0);
        p.push_back(1);
        p.push_back(std::uint8_t(body.size()));
        p.insert(p.end(), body.begin(), body.end());
        return p;
    };
    std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x44, 0xAC, 0, 0};
    id.resize(30, 0);
    std::vector<std::uint8_t> bytes = page(0, id);
    const auto middle = page(~std::uint64_t(0), std::vector<std::uint8_t>(10, 7));  // a page with no granule
    const auto last = page(88200, std::vector<std::uint8_t>(10, 9));
    bytes.insert(bytes.end(), last.begin(), last.end());
    bytes.insert(bytes.end(), middle.begin(), middle.end());
    auto clip = AudioClip::LoadFromMemory("music", bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->format(), AudioClip::Format::OggVorbis);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0);
}

TEST(AudioClipTest, RejectsBadInputWithAnError) {
    auto wav = AudioTest::SquareWav(0.1);
    std::vector<std::uint8_t> truncatedWav(wav.begin(), wav.begin() + 30);
    std::vector<std::uint8_t> notVorbis = {'O', 'g', 'g', 'S'};
    notVorbis.resize(80, 0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"truncated wav", truncatedWav},
        {"ogg without vorbis", notVorbis},
        {"ogg header only", {'O', 'g', 'g', 'S', 0, 0}},
    };
    for (const auto& c : cases) {
        Engine::Testing::LogCapture log;
        EXPECT_EQ(AudioClip::LoadFromMemory(c.name, c.bytes), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, std::string("cannot load ") + c.name)) << c.name;
    }
    Engine::Testing::LogCapture log;
    EXPECT_EQ(AudioClip::LoadFromFile("/nonexistent/x.wav"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "cannot open"));
}
