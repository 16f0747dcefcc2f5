#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "nonogram/levels/Difficulty.h"
#include "tools/contentbuild/ContentFault.h"
#include "tools/contentbuild/PictureSource.h"

namespace Quintara::ContentBuild {

// Language ("en", "es", "de") to text.
using Texts = std::map<std::string, std::string>;

struct LevelSource {
    std::string Id;      // "levelId_<n>"
    std::string Source;  // the picture's file name in the package folder
    Nonogram::Difficulty Difficulty = Nonogram::Difficulty::Easy;
    std::string Tutorial;  // empty when the level has none
    Texts Name;
    LevelPicture Picture;
};

struct PackageSource {
    std::string Id;
    std::string Folder;  // relative to the content folder, '/'-separated
    Rgba Color;
    int Price = 0;
    int StarsToUnlock = 0;
    Texts Title;
    std::vector<LevelSource> Levels;  // in play order

    // The package's content bundle: "pkg-" and the id in lower case with '_' as '-'.
    std::string BundleName() const;
    // "ContentLobby" + the id without underscores + "TitleLocaleKey".
    std::string TitleLocaleKey() const;
};

struct CampaignSource {
    std::string Folder;      // the campaign folder's name
    std::string BundleName;  // the campaign bundle, named by the campaign's Id
    std::string Id;
    std::vector<std::string> CampaignPackageIds;
    std::vector<std::string> ExtraPackageIds;
    int ProgressionVersion = 1;
    std::vector<PackageSource> Packages;  // the main path, then the extra packages, as listed

    std::string FallbackBundleName() const { return BundleName + "-fallback"; }
};

struct ContentSet {
    std::vector<CampaignSource> Campaigns;  // by folder name

    int PackageCount() const;
    int LevelCount() const;
};

// Reads the authored content:
//   <content>/<campaign bundle>/campaign.json                 the campaign record
//   <content>/<campaign bundle>/<PackageId>/package.json      the package with its level list
//   <content>/<campaign bundle>/<PackageId>/<NN>_<slug>.txt   one level picture each
// Every problem found becomes a fault; what could be read is returned all the same, so one run
// reports as much as it can. Unknown keys are faults too (a misspelt optional key would
// otherwise vanish without a word).
class ContentReader {
public:
    ContentReader() = delete;

    static const std::vector<std::string>& Languages();  // "en", "es", "de": every text needs each

    static ContentSet Read(const std::filesystem::path& contentFolder, std::vector<ContentFault>& faults);
};

}  // namespace Quintara::ContentBuild
