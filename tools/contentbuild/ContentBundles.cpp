/*
 * Turns content into bundles and draws the contact sheets. Plan composes the bundles in memory as
 * named entries: packages first, then each campaign with its fallback copy, then a manifest that
 * lists them. Write puts them on disk in that order and afterwards deletes what the previous
 * manifest listed and the new set lacks. Records refer to each other by id and bundle name, so the
 * helpers that build them must agree on both. ContactSheet stands apart and returns an image
 * without touching the disk.
 */
#include "tools/contentbuild/ContentBundles.h"

#include <cstdio>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleReader.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::ContentBuild {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Json is the ordered kind, so keys come out in the order they were set and equal records give
// equal text.
std::string Text(const Json& record) { return record.dump(2) + "\n"; }

// Anything other than Hard becomes "Easy", so a further difficulty would need its own branch here.
const char* DifficultyName(Nonogram::Difficulty difficulty) {
    return difficulty == Nonogram::Difficulty::Hard ? "Hard" : "Easy";
}

// The key of a level's name: its id without "levelId_", then "LevelNameLocaleKey".
std::string LevelNameKey(const std::string& id) {
    const std::string prefix = Nonogram::BaseLevelConfig::LevelIdReplace;
    // Only a leading prefix is cut; an id without it is used whole. "levelId_cat" gives
    // "catLevelNameLocaleKey".
    const std::string bare = id.rfind(prefix, 0) == 0 ? id.substr(prefix.size()) : id;
    return bare + Nonogram::BaseLevelConfig::LevelNameSuffix;
}

// {"en": {key: text, ...}, "es": {...}, "de": {...}}
Json Localization(const std::vector<std::pair<std::string, const Texts*>>& keyed) {
    Json record = Json::object();
    for (const auto& language : ContentReader::Languages()) {
        Json texts = Json::object();
        // at() throws when a text lacks one of the languages; ContentBuilder::Run catches that and
        // reports it as a failed build. A key that occurs twice keeps its last text.
        for (const auto& [key, byLanguage] : keyed) texts[key] = byLanguage->at(language);
        record[language] = std::move(texts);
    }
    return record;
}

std::string PicturePng(const LevelPicture& picture) {
    return RgbaImage::OfPicture(picture, RgbaImage::ScaleToFit(picture, ContentBundles::kPictureSide)).EncodePng();
}

// Builds the bundle with a package's levels: one record per level, then the names in each
// language, then the pictures. The package's title, price and colour are not here but in the
// campaign's bundle, through PackageRecord.
PlannedBundle PackageBundle(const PackageSource& package) {
    PlannedBundle bundle{package.BundleName(), {}};
    std::vector<std::pair<std::string, const Texts*>> names;
    for (const auto& level : package.Levels) {
        Json values = Json::array();
        const auto solution = level.Picture.Solution();
        // Taking each value as a bool makes the array items JSON true or false.
        for (bool value : solution.values) values.push_back(value);
        Json record;
        record["Kind"] = "Classic";
        record["Id"] = level.Id;
        record["Difficulty"] = DifficultyName(level.Difficulty);
        record["Tutorial"] = level.Tutorial;
        record["Solution"] = {{"width", solution.width}, {"height", solution.height}, {"values", std::move(values)}};
        // Refers to the picture by level id, so it must match the file name "pictures/<id>.png"
        // added in the second loop.
        record["SolutionImage"] = level.Id;
        record["Price"] = 0;
        bundle.Entries.push_back({"LevelConfig/" + level.Id + ".json", Text(record)});
        // Keeps a pointer to the name inside the package, which stays unchanged until Localization
        // has read it.
        names.emplace_back(LevelNameKey(level.Id), &level.Name);
    }
    bundle.Entries.push_back({"Localization-" + bundle.Name + ".json", Text(Localization(names))});
    for (const auto& level : package.Levels) {
        bundle.Entries.push_back({"pictures/" + level.Id + ".png", PicturePng(level.Picture)});
    }
    return bundle;
}

Json PackageRecord(const PackageSource& package) {
    Json levelIds = Json::array();
    for (const auto& level : package.Levels) levelIds.push_back(level.Id);
    Json record;
    record["Id"] = package.Id;
    // Points from the campaign's bundle to the one with the levels; PackageBundle takes its name
    // from the same BundleName().
    record["DependentAssetBundles"] = Json::array({package.BundleName()});
    // Maps a byte to the range 0 to 1: 255 gives 1.0 and 51 gives 0.2. The divisor is a double
    // because integer division would turn everything below 255 into 0.
    const auto channel = [](std::uint8_t value) { return value / 255.0; };
    record["Color"] = Json::array(
        {channel(package.Color.r), channel(package.Color.g), channel(package.Color.b), channel(package.Color.a)});
    record["LevelIds"] = std::move(levelIds);
    // The icon goes by the package id, as does "icons/<id>.png" in CampaignEntries.
    record["Icon"] = package.Id;
    record["Price"] = package.Price;
    record["StarsToUnlock"] = package.StarsToUnlock;
    return record;
}

// Gathers what is needed to show a campaign without its levels: the campaign record, the package
// records, their titles and icons. The levels appear here only as ids.
std::vector<Engine::BundleWriter::Entry> CampaignEntries(const CampaignSource& campaign) {
    Json config;
    config["Id"] = campaign.Id;
    config["CampaignPackageIds"] = campaign.CampaignPackageIds;
    config["ExtraPackageIds"] = campaign.ExtraPackageIds;
    config["ProgressionVersion"] = campaign.ProgressionVersion;
    std::vector<Engine::BundleWriter::Entry> entries = {{"CampaignConfig/" + campaign.Id + ".json", Text(config)}};
    std::vector<std::pair<std::string, const Texts*>> titles;
    for (const auto& package : campaign.Packages) {
        entries.push_back({"PackageConfig/" + package.Id + ".json", Text(PackageRecord(package))});
        titles.emplace_back(package.TitleLocaleKey(), &package.Title);
    }
    entries.push_back({"Localization-" + campaign.BundleName + ".json", Text(Localization(titles))});
    for (const auto& package : campaign.Packages) {
        // The first level's picture serves as the icon. A package without levels gets none, since
        // front() on an empty vector is undefined.
        if (!package.Levels.empty()) {
            entries.push_back({"icons/" + package.Id + ".png", PicturePng(package.Levels.front().Picture)});
        }
    }
    return entries;
}

// Lists the bundles that ship, those built elsewhere first. `made` does not yet contain the
// manifest bundle, so the manifest does not list itself.
PlannedBundle ManifestBundle(const std::vector<PlannedBundle>& made, const std::vector<std::string>& otherBundles,
                             const ContentSet& content) {
    std::vector<std::string> shipped = otherBundles;
    for (const auto& bundle : made) shipped.push_back(bundle.Name);

    Json bundles = Json::object();
    for (const auto& name : shipped) bundles[name] = {{"dependencies", Json::array()}};
    Json manifest = {{"bundles", std::move(bundles)}};

    Json downloadable = Json::array();
    for (const auto& campaign : content.Campaigns) {
        // The downloadable list holds campaign and package bundles. Fallback bundles and those
        // built elsewhere are left out of it and appear only in the shipped lists.
        downloadable.push_back({{"AssetBundleName", campaign.BundleName}, {"Version", 1}});
    }
    for (const auto& campaign : content.Campaigns) {
        for (const auto& package : campaign.Packages) {
            downloadable.push_back({{"AssetBundleName", package.BundleName()}, {"Version", 1}});
        }
    }
    Json dlcConfig = {{"dlcNames", std::move(downloadable)}};
    Json local = {{"AssetBundleNames", shipped}, {"allAssetBundleNames", shipped}};

    return {ContentBundles::kManifestBundle,
            {{std::string(Engine::AssetBundleManifest::kAssetName) + ".json", Text(manifest)},
             {"DlcConfig.json", Text(dlcConfig)},
             {"LocalAssetBundles.json", Text(local)}}};
}

// An empty file counts as read, with empty bytes: inserting nothing sets a fail bit on `out`,
// which is not consulted. Only a failed open or a broken stream gives false.
bool ReadFile(const fs::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return !in.bad();
}

// The bundles an earlier build's manifest in `folder` listed; empty when there is none.
std::vector<std::string> EarlierBundles(const fs::path& folder) {
    std::string bytes;
    if (!ReadFile(folder / ContentBundles::kManifestBundle, bytes)) return {};
    Engine::BundleContents contents;
    std::string error;
    // A manifest that cannot be read is treated like a missing one: the list stays empty and Write
    // deletes nothing. The earlier build's checksum is not at hand, so 0 is passed.
    if (!Engine::BundleReader::Read(bytes, 0, contents, error)) return {};
    for (const auto& asset : contents.assets) {
        if (const auto manifest = std::dynamic_pointer_cast<Engine::AssetBundleManifest>(asset)) {
            return manifest->GetAllAssetBundles();
        }
    }
    return {};
}

// Writes one bundle under a partial name, loads it again and renames it over the old file. The
// older bundle stays in place until that rename, so a failure before it leaves the old one usable.
bool WriteOne(const fs::path& folder, const PlannedBundle& bundle, std::string& error) {
    const fs::path file = folder / bundle.Name;
    fs::path partial = file;
    partial += ".partial";
    std::error_code ec;
    const auto crc = Engine::BundleWriter::Write(partial, bundle.Entries, error);
    if (!crc) {
        // The writer's reason is already in `error`; the right side is evaluated before the
        // assignment, so it ends up behind the bundle's name.
        error = "cannot write the bundle " + bundle.Name + ": " + error;
        fs::remove(partial, ec);
        return false;
    }
    std::string bytes;
    Engine::BundleContents contents;
    std::string readError;
    // If the file cannot be read, the second call is skipped and readError stays empty, so the
    // message ends after the colon.
    if (!ReadFile(partial, bytes) || !Engine::BundleReader::Read(bytes, *crc, contents, readError)) {
        error = "the bundle " + bundle.Name + " does not load: " + readError;
        fs::remove(partial, ec);
        return false;
    }
    fs::rename(partial, file, ec);
    if (ec) {
        error = "cannot move the bundle to " + file.string() + ": " + ec.message();
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace

// The result holds one bundle per package, two per campaign and one manifest: a single campaign
// with three packages gives 3 + 2 + 1 = 6.
std::vector<PlannedBundle> ContentBundles::Plan(const ContentSet& content,
                                                const std::vector<std::string>& otherBundles) {
    std::vector<PlannedBundle> bundles;
    for (const auto& campaign : content.Campaigns) {
        for (const auto& package : campaign.Packages) bundles.push_back(PackageBundle(package));
    }
    for (const auto& campaign : content.Campaigns) {
        auto entries = CampaignEntries(campaign);
        // Copied here and moved on the next line, so the order of the two matters. Both bundles
        // hold the same entries under different names.
        bundles.push_back({campaign.BundleName, entries});
        bundles.push_back({campaign.FallbackBundleName(), std::move(entries)});
    }
    // The argument is evaluated before the push, so the manifest sees the finished bundles but not
    // itself. Its place at the end matters to Write.
    bundles.push_back(ManifestBundle(bundles, otherBundles, content));
    return bundles;
}

bool ContentBundles::Write(const fs::path& folder, const std::vector<PlannedBundle>& bundles,
                           const std::vector<std::string>& keep, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // Must be read before the loop, which replaces the manifest file in this folder.
    const auto earlier = EarlierBundles(folder);
    for (const auto& bundle : bundles) {
        // Bundles go out in Plan's order, the manifest last, so it is replaced only after the
        // bundles made with it. A failure returns before the clean-up below, and no old bundle is
        // deleted.
        if (!WriteOne(folder, bundle, error)) return false;
    }
    // The kept names are built elsewhere but listed in the manifest. If the earlier one listed a,
    // b and t, and this build makes a and keeps t, only b is deleted.
    std::set<std::string> current(keep.begin(), keep.end());
    for (const auto& bundle : bundles) current.insert(bundle.Name);
    for (const auto& name : earlier) {
        // The names come from a file, so one that is not a plain bundle name, such as "..", must
        // not become a path to delete. A failed removal does not fail the build.
        if (!current.contains(name) && Engine::BundleReader::IsValidBundleName(name)) fs::remove(folder / name, ec);
    }
    return true;
}

namespace {

// A 3x5 pixel font for the figures under a tile: digits, '.', 'r' (rounds) and a blank.
const char* Glyph(char c) {
    // Each string is five rows of three pixels from the top down, '1' being lit. It needs 15
    // characters, because DrawText reads up to index 4 * 3 + 2 = 14.
    switch (c) {
        case '0':
            return "111101101101111";
        case '1':
            return "010110010010111";
        case '2':
            return "111001111100111";
        case '3':
            return "111001111001111";
        case '4':
            return "101101111001001";
        case '5':
            return "111100111001111";
        case '6':
            return "111100111101111";
        case '7':
            return "111001010010010";
        case '8':
            return "111101111101111";
        case '9':
            return "111101111001111";
        case '.':
            return "000000000000010";
        case 'r':
            return "000000110100100";
        default:
            return "000000000000000";
    }
}

void DrawText(RgbaImage& image, const std::string& text, int x, int y, int scale, Rgba colour) {
    for (char c : text) {
        const char* glyph = Glyph(c);
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (glyph[row * 3 + column] == '1')
                    image.Fill(x + column * scale, y + row * scale, scale, scale, colour);
            }
        }
        // Three columns and a blank one: at scale 2 each character takes 8 pixels. Characters
        // without a glyph advance as blanks.
        x += 4 * scale;
    }
}

}  // namespace

// Three rounds with a first-round fraction of 0.5 give "3r 0.50". Glyph covers exactly the
// characters such a label uses, so another format may need new glyphs.
std::string ContentBundles::DepthLabel(const LevelDepth& depth) {
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, "%.2f", depth.RoundOneFraction);
    return std::to_string(depth.Rounds) + "r " + fraction;
}

// Draws one row per package, with the package's colour at the left and a cell per level: the
// picture, its mask and the depth figures below. The first part sizes the image from the longest
// package, the second fills it with the same steps.
RgbaImage ContentBundles::ContactSheet(const CampaignSource& campaign) {
    constexpr int kTile = 96;  // a picture's longer side within its tile
    constexpr int kGap = 8;
    constexpr int kInner = 4;  // between the picture and its mask
    constexpr int kSwatch = 24;
    constexpr int kTextScale = 2;
    constexpr int kLabel = 5 * kTextScale + 6;  // the figures' line under a tile
    constexpr int kCell = 2 * kTile + kInner;   // a level: the picture, its mask beside it
    constexpr Rgba kSheet{0xe4, 0xe4, 0xe8, 0xff};
    constexpr Rgba kTileBack{0xff, 0xff, 0xff, 0xff};
    constexpr Rgba kPainted{0x2d, 0x2a, 0x32, 0xff};
    constexpr Rgba kText{0x20, 0x20, 0x28, 0xff};

    std::size_t longest = 0;
    for (const auto& package : campaign.Packages) longest = std::max(longest, package.Levels.size());
    // At least one row and one cell are reserved, so a campaign without packages still gives an
    // image of 244 by 128 pixels.
    const int rows = std::max<int>(1, static_cast<int>(campaign.Packages.size()));
    // With kCell at 196, a longest package of three levels gives 8 + 24 + 8 + 3 * 204 = 652
    // pixels. Two packages make the height 8 + 2 * 120 = 248.
    const int width = kGap + kSwatch + kGap + static_cast<int>(std::max<std::size_t>(longest, 1)) * (kCell + kGap);
    const int height = kGap + rows * (kTile + kLabel + kGap);
    RgbaImage sheet(width, height);
    sheet.Fill(0, 0, width, height, kSheet);

    int y = kGap;
    for (const auto& package : campaign.Packages) {
        sheet.Fill(kGap, y, kSwatch, kTile + kLabel, package.Color);
        int x = kGap + kSwatch + kGap;
        for (const auto& level : package.Levels) {
            sheet.Fill(x, y, kTile, kTile, kTileBack);
            sheet.Fill(x + kTile + kInner, y, kTile, kTile, kTileBack);
            const int scale = RgbaImage::ScaleToFit(level.Picture, kTile);
            const RgbaImage picture = RgbaImage::OfPicture(level.Picture, scale);
            // Centres the picture: one 90 pixels wide gets a left margin of 3. `left` is relative
            // to a tile because the mask tile uses it too, while `top` already includes y.
            const int left = (kTile - picture.Width()) / 2;
            const int top = y + (kTile - picture.Height()) / 2;
            sheet.Draw(picture, x + left, top);
            // What the player paints: every cell that is not background, in one colour.
            for (int cy = 0; cy < level.Picture.Height; ++cy) {
                for (int cx = 0; cx < level.Picture.Width; ++cx) {
                    if (level.Picture.At(cx, cy) == LevelPicture::kBackground) continue;
                    // Uses the picture's own scale and margins, shifted by one tile and the inner
                    // gap, so each mask cell lies where its picture cell does.
                    sheet.Fill(x + kTile + kInner + left + cx * scale, top + cy * scale, scale, scale, kPainted);
                }
            }
            // The figures are 10 pixels high and start 4 below the tile, which fits the 16 pixels
            // of kLabel.
            DrawText(sheet, DepthLabel(LevelDepth::Of(level.Picture.Solution())), x, y + kTile + 4, kTextScale, kText);
            // Steps by the same amount the width was computed with; the two must change together,
            // as must the row step below and the height.
            x += kCell + kGap;
        }
        y += kTile + kLabel + kGap;
    }
    return sheet;
}

}  // namespace Quintara::ContentBuild
