/*
 * Compares the built UI sprite bundle with the source manifest and the name constants, then checks
 * how lookups behave when a bundle is missing, malformed or read ahead. A test either loads a file
 * directly with LoadFrom or points Application::Configure at a content folder and lets Get find
 * the bundle there. UiSprites is used through static calls and keeps its state between them, so
 * each test chooses its own bundle first, and Reset forces a fresh read. Where logged errors are
 * counted, the LogCapture must exist before the call that fails.
 */
#include "presentation/art/UiSprites.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "presentation/art/UiSpriteNames.h"

namespace {

using Quintara::Art::UiSpriteNames;
using Quintara::Art::UiSprites;
namespace fs = std::filesystem;

// The same folder layout, "bundles" and then kBundleName, is what Get expects below the configured
// builtContentDir; the read-ahead test builds its broken bundle in that layout too.
const fs::path kBuiltBundle = fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" / UiSprites::kBundleName;

// Reads the source asset rather than the copy inside the bundle, so the expected values do not
// depend on the packing step. A file that cannot be opened leaves nothing to parse, and parse then
// throws, which fails the test.
nlohmann::json SourceManifest() {
    std::ifstream in(fs::path(QUINTARA_TEST_ASSETS) / "ui" / "sprites.json");
    return nlohmann::json::parse(in);
}

// The manifest's entry of a name; null when it has none.
const nlohmann::json* EntryOf(const nlohmann::json& manifest, std::string_view name) {
    // Iterates by reference because the address of the element is returned: the pointer aims into
    // the caller's manifest and is valid only while that lives unchanged. With duplicate names the
    // first entry wins.
    for (const auto& item : manifest.at("sprites"))
        if (item.at("name") == name) return &item;
    return nullptr;
}

TEST(UiSpritesTest, EverySpriteTheCodeNamesWasBuiltAtItsSizeWithItsBorders) {
    ASSERT_TRUE(UiSprites::LoadFrom(kBuiltBundle)) << "the build packs " << kBuiltBundle;
    const auto manifest = SourceManifest();
    for (const auto name : UiSpriteNames::All()) {
        SCOPED_TRACE(std::string(name));
        const nlohmann::json* entry = EntryOf(manifest, name);
        ASSERT_NE(entry, nullptr) << "assets/ui/sprites.json lists it";
        const auto sprite = UiSprites::Get(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->name, name);
        const auto& texture = *sprite->GetTexture();
        EXPECT_EQ(texture.Width(), entry->at("width").get<int>());
        EXPECT_EQ(texture.Height(), entry->at("height").get<int>());

        // The four numbers fill SpriteBorder in its declaration order. An entry without "border"
        // expects the default border, so a border that appears from nowhere fails as well.
        const Engine::SpriteBorder border = entry->contains("border")
                                                ? Engine::SpriteBorder{entry->at("border")[0], entry->at("border")[1],
                                                                       entry->at("border")[2], entry->at("border")[3]}
                                                : Engine::SpriteBorder{};
        EXPECT_EQ(sprite->border(), border);
        // A sliced sprite keeps a middle to stretch.
        EXPECT_LT(border.left + border.right, texture.Width());
        EXPECT_LT(border.bottom + border.top, texture.Height());

        // Something is drawn, and a tinted sprite (glyph or backing) is white where it is opaque,
        // so that the scene's tint gives exactly the palette colour.
        int visible = 0, opaque = 0, offWhite = 0;
        // Alpha is the top byte. Soft edges count as visible but are not judged for colour:
        // 0x80FFFFFF raises only visible, while 0xFF000000 raises visible, opaque and offWhite.
        for (std::uint32_t p : texture.AppliedPixels()) {
            visible += (p >> 24) >= 0x40;
            if ((p >> 24) < 0xF0) continue;
            ++opaque;
            if ((p & 0xFFFFFF) != 0xFFFFFF) ++offWhite;
        }
        // At least about a twentieth of the area must show: a 64x64 sprite has 4096 pixels, 4096 /
        // 20 is 204, so 205 visible ones are needed.
        EXPECT_GT(visible, texture.Width() * texture.Height() / 20);
        const bool tinted = name.starts_with("icon-") || name == UiSpriteNames::TouchRing ||
                            name == UiSpriteNames::SplashBurst || entry->contains("border");
        // Glyphs may have no off-white opaque pixel, while sprites with a border may have some, as
        // long as they stay under half. The strict comparison also fails a bordered sprite with no
        // opaque pixels, since 0 < 0 is false. Sprites in neither group are not checked for
        // colour.
        if (tinted && !entry->contains("border")) {
            EXPECT_EQ(offWhite, 0) << "a glyph is white only";
        } else if (tinted) {
            EXPECT_LT(offWhite, opaque / 2) << "a backing's face is white";
        }
    }
    // And the other way: every sprite built has its constant, so none is named as a loose literal.
    for (const auto& item : manifest.at("sprites")) {
        const std::string name = item.at("name");
        EXPECT_NE(std::find(UiSpriteNames::All().begin(), UiSpriteNames::All().end(), name), UiSpriteNames::All().end())
            << name << " has no UiSpriteNames constant";
    }
}

// The largest difference of a channel between two pixels.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    // Covers all four bytes, alpha included. The casts to int come before the subtraction because
    // unsigned values would wrap below zero. For 0xFF102030 and 0xF0122030 the differences are 0,
    // 0, 2 and 15, so the result is 15.
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

TEST(UiSpritesTest, ASlicedSpriteStretchesOnlyWhereItIsTheSameAllAlong) {
    ASSERT_TRUE(UiSprites::LoadFrom(kBuiltBundle));
    for (const auto name : UiSpriteNames::All()) {
        const auto sprite = UiSprites::Get(name);
        ASSERT_TRUE(sprite) << name;
        const Engine::SpriteBorder& b = sprite->border();
        // Without a border there is no stretching band to examine.
        if (b == Engine::SpriteBorder{}) continue;
        SCOPED_TRACE(std::string(name));
        const auto& t = *sprite->GetTexture();
        const int w = t.Width(), h = t.Height();
        const auto at = [&](int x, int y) { return t.AppliedPixels()[static_cast<std::size_t>(y) * w + x]; };
        // Rows top to bottom: the middle band lies between the top border and the bottom one.
        const int top = static_cast<int>(b.top), bottom = h - static_cast<int>(b.bottom);
        // The band runs from left up to but not including right: a width of 48 with borders of 16
        // gives columns 16 to 31.
        const int left = static_cast<int>(b.left), right = w - static_cast<int>(b.right);
        int worstRow = 0, worstColumn = 0;
        // Each row is compared with the band's first row, not with its neighbour, so a slow
        // gradient adds up and is caught: one step per row passes 3 at the fifth row. The full
        // width is scanned because the side pieces stretch up and down too; the column loop does
        // the same over the full height.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < w; ++x) worstRow = std::max(worstRow, ChannelDistance(at(x, y), at(x, top)));
        for (int x = left; x < right; ++x)
            for (int y = 0; y < h; ++y) worstColumn = std::max(worstColumn, ChannelDistance(at(x, y), at(left, y)));
        // A corner's curve or the shadow's fall-off inside the band would show as a seam.
        EXPECT_LE(worstRow, 3) << "the rows that stretch up and down differ";
        EXPECT_LE(worstColumn, 3) << "the columns that stretch sideways differ";
    }
}

TEST(UiSpritesTest, EachPowerupHasAnIconAndAGreyLockedOne) {
    ASSERT_TRUE(UiSprites::LoadFrom(kBuiltBundle));
    for (const char* powerup : {"ScatterReveal", "RandomLine", "ChooseLine", "ErrorScan"}) {
        SCOPED_TRACE(powerup);
        const auto unlocked = UiSprites::Get(UiSpriteNames::PowerupIcon(powerup, false));
        const auto locked = UiSprites::Get(UiSpriteNames::PowerupIcon(powerup, true));
        ASSERT_TRUE(unlocked);
        ASSERT_TRUE(locked);
        // Get shares one sprite per name, so equal pointers here would mean both states lead to
        // the same icon.
        EXPECT_NE(unlocked, locked);
        int coloured = 0, lockedColoured = 0;
        // Both arguments are single bytes, so ChannelDistance reduces to the gap between blue and
        // green. 0xFFE02040 has 64 against 32, a gap of 32, and counts; mostly transparent pixels
        // do not.
        for (std::uint32_t p : unlocked->GetTexture()->AppliedPixels())
            coloured += ChannelDistance(p & 0xFF, (p >> 8) & 0xFF) > 24 && (p >> 24) > 0x80;
        for (std::uint32_t p : locked->GetTexture()->AppliedPixels()) {
            // Grey means the three channels lie within 4 of each other: 100, 103 and 98 differ by
            // up to 5 and would count as coloured. Alpha is ignored, so colour hidden in
            // transparent pixels counts as well.
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            lockedColoured += std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) > 4;
        }
        EXPECT_GT(coloured, 100) << "the icon has colour";
        EXPECT_EQ(lockedColoured, 0) << "the locked icon is grey";
    }
    // An unknown powerup yields an empty name instead of some other powerup's icon.
    EXPECT_TRUE(UiSpriteNames::PowerupIcon("NoSuchPowerup", false).empty());
}

TEST(UiSpritesTest, GetReadsThePackagedBundleOnceAndSharesEachSprite) {
    Engine::Application::Configure({.builtContentDir = fs::path(QUINTARA_BUILT_CONTENT_DIR)});
    const auto first = UiSprites::Get(UiSpriteNames::IconPause);
    ASSERT_TRUE(first);
    // Compares pointers, so an equal copy of the sprite would not pass.
    EXPECT_EQ(UiSprites::Get(UiSpriteNames::IconPause), first);
    EXPECT_NE(UiSprites::Get(UiSpriteNames::Panel)->border(), Engine::SpriteBorder{}) << "with its borders";
}

TEST(UiSpritesTest, AMissingBundleOrNameIsLoggedOnceAndGivesNoSprite) {
    Engine::Testing::LogCapture log;
    // No Reset comes first, so when other tests ran earlier in the process, this also needs the
    // new folder to displace the bundle they loaded.
    Engine::Application::Configure({.builtContentDir = fs::path("/nonexistent/built-content")});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(UiSprites::Get(UiSpriteNames::IconPause));
    ASSERT_EQ(log.Texts(Engine::LogType::Error).size(), 1u);
    EXPECT_NE(log.Texts(Engine::LogType::Error)[0].find("ui-sprites"), std::string::npos);

    // A direct load has to work even after the packaged bundle has failed and that failure was
    // logged.
    ASSERT_TRUE(UiSprites::LoadFrom(kBuiltBundle));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(UiSprites::Get("icon-no-such"));
    EXPECT_TRUE(UiSprites::Get(UiSpriteNames::IconPause));
    const auto errors = log.Texts(Engine::LogType::Error);
    // The capture still holds the missing-bundle error, so three lookups of the unknown name may
    // add just one more, at index 1.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("icon-no-such"), std::string::npos) << errors[1];
}

// The packaged bundle read ahead on a worker gives what the first Get would read itself; a bundle
// that cannot be read ahead is read again by the first Get, which logs why once; a file loaded in
// its place wins over a read ahead of the packaged one.
TEST(UiSpritesTest, ABundleReadAheadGivesWhatGetWouldRead) {
    Engine::Application::Configure({.builtContentDir = fs::path(QUINTARA_BUILT_CONTENT_DIR)});
    ASSERT_TRUE(UiSprites::LoadFrom(kBuiltBundle));
    // Plain values are kept, in the order of All(), because the sprites are compared across a
    // Reset and pointer equality is not expected there.
    std::vector<std::pair<int, int>> sizes;
    std::vector<Engine::SpriteBorder> borders;
    for (const auto name : UiSpriteNames::All()) {
        const auto sprite = UiSprites::Get(name);
        ASSERT_TRUE(sprite) << name;
        sizes.emplace_back(sprite->GetTexture()->Width(), sprite->GetTexture()->Height());
        borders.push_back(sprite->border());
    }
    UiSprites::Reset();
    UiSprites::ReadAhead();
    UiSprites::ReadAhead();  // one read under way is enough
    std::size_t i = 0;
    for (const auto name : UiSpriteNames::All()) {
        const auto sprite = UiSprites::Get(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(std::make_pair(sprite->GetTexture()->Width(), sprite->GetTexture()->Height()), sizes[i]) << name;
        EXPECT_EQ(sprite->border(), borders[i]) << name;
        ++i;
    }

    Engine::Testing::TempDir content;
    fs::create_directories(content.Path() / "bundles");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anything reads the file.
    std::ofstream(content.Path() / "bundles" / UiSprites::kBundleName) << "not a bundle";
    Engine::Application::Configure({.builtContentDir = content.Path()});
    {
        Engine::Testing::LogCapture log;
        UiSprites::Reset();
        UiSprites::ReadAhead();
        for (int n = 0; n < 3; ++n) EXPECT_FALSE(UiSprites::Get(UiSpriteNames::IconPause));
        const auto errors = log.Texts(Engine::LogType::Error);
        // The failed read ahead and the three failed lookups together may log only one error.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("ui-sprites"), std::string::npos) << errors[0];
    }

    UiSprites::Reset();
    UiSprites::ReadAhead();
    // The configured folder still holds the broken bundle, so the lookup below succeeds only if
    // the file loaded here is not replaced by the outcome of the pending read.
    ASSERT_TRUE(UiSprites::LoadFrom(kBuiltBundle));
    EXPECT_TRUE(UiSprites::Get(UiSpriteNames::IconPause));
}

TEST(UiSpritesTest, ABundleThatDoesNotMatchItsManifestIsRefusedWithTheReason) {
    Engine::Testing::LogCapture log;
    Engine::Testing::TempDir dir;
    const auto built = Engine::AssetBundle::LoadFromFile(kBuiltBundle);
    ASSERT_TRUE(built);
    // Copies the bytes of a real picture into a string of its own, so that the cases differ only
    // in what surrounds a valid star.png.
    const std::string star = built->LoadAsset<Engine::SpriteAsset>("star.png")->pngBytes();
    struct Case {
        const char* name;
        std::vector<Engine::BundleWriter::Entry> entries;
        const char* reason;
    };
    // Each reason is a piece of text the error must contain. In the second case "star" is complete
    // and only "ghost" lacks its ghost.png, yet the whole bundle has to be refused.
    const std::vector<Case> cases = {
        {"no manifest", {{"star.png", star}}, "sprites.json"},
        {"a listed sprite without its picture",
         {{"star.png", star}, {"sprites.json", R"({"sprites":[{"name":"star"},{"name":"ghost"}]})"}},
         "ghost"},
        {"a manifest without a list", {{"star.png", star}, {"sprites.json", R"({"icons":[]})"}}, "sprite list"},
        {"a border that is not four numbers",
         {{"star.png", star}, {"sprites.json", R"({"sprites":[{"name":"star","border":[1,2]}]})"}},
         "sprite list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "ui-sprites";
        std::string error;
        ASSERT_TRUE(Engine::BundleWriter::Write(file, c.entries, error)) << error;
        // Write used the same string, so it is emptied to make sure the text checked below comes
        // from LoadFrom.
        error.clear();
        EXPECT_FALSE(UiSprites::LoadFrom(file, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(UiSprites::Get("star")) << "nothing of a refused bundle is used";
    }
    // One error per case also means that the lookup of "star" after each refusal logs nothing
    // further.
    EXPECT_EQ(log.Texts(Engine::LogType::Error).size(), cases.size()) << "each refusal is logged";
}

}  // namespace
