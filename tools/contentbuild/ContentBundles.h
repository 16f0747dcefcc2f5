#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/BundleWriter.h"
#include "tools/contentbuild/ContentSources.h"
#include "tools/contentbuild/LevelDepth.h"
#include "tools/contentbuild/RgbaImage.h"

namespace Quintara::ContentBuild {

// What one bundle file holds.
struct PlannedBundle {
    std::string Name;
    std::vector<Engine::BundleWriter::Entry> Entries;
};

// The bundles made from checked content:
// - per package "pkg-<id>": "LevelConfig/<levelId>.json" (the level asset, "SolutionImage" naming
//   its picture), "Localization-<bundle>.json" (the level names), "pictures/<levelId>.png";
// - per campaign "<campaign>" and, with the same entries, "<campaign>-fallback":
//   "CampaignConfig/<campaign id>.json", "PackageConfig/<PackageId>.json",
//   "Localization-<campaign>.json" (the package titles), "icons/<PackageId>.png" (the package's
//   first picture);
// - the manifest bundle "Bundles": "AssetBundleManifest.json" over every bundle made here and
//   the `otherBundles` built elsewhere (no bundle depends on another), "DlcConfig.json" (the
//   campaign and package bundles, version 1: what may come from the content backend) and
//   "LocalAssetBundles.json" (every bundle shipped). The manifest bundle lists none of them
//   itself: it is opened by name before anything else.
class ContentBundles {
public:
    ContentBundles() = delete;

    static constexpr const char* kManifestBundle = "Bundles";
    static constexpr int kPictureSide = 256;  // a picture's longer side is scaled up to about this

    // In writing order: package bundles, campaign bundles (each followed by its fallback), then
    // the manifest bundle last.
    static std::vector<PlannedBundle> Plan(const ContentSet& content, const std::vector<std::string>& otherBundles);

    // Writes each bundle to `folder`/<name>, whole or not at all (through a temporary file), reads
    // it back as the game does, and removes the bundles an earlier manifest there listed that
    // neither this build nor `keep` makes any more. False with `error` on the first failure.
    static bool Write(const std::filesystem::path& folder, const std::vector<PlannedBundle>& bundles,
                      const std::vector<std::string>& keep, std::string& error);

    // Every package's levels in a row of equal tiles, in campaign order, each row led by a
    // swatch of the package colour; for reviewing the content at a glance. A level's tile is its
    // colour picture with the mask of its painted cells beside it (what the player paints) and
    // its depth figures under both (DepthLabel).
    static RgbaImage ContactSheet(const CampaignSource& campaign);

    // "<rounds>r <round-1 fraction>", e.g. "12r 0.18".
    static std::string DepthLabel(const LevelDepth& depth);
};

}  // namespace Quintara::ContentBuild
