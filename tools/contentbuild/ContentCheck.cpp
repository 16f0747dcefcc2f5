/*
 * Gathers the faults of content that has already been read in, appending them to one list shared
 * by the whole run, so one fault does not hide the next. Run walks campaigns, packages and levels
 * in order and remembers in maps who first used an id or bundle name; a clash is reported at the
 * later user and points back to the earlier one. CheckLevel goes from form and size to
 * CluesProblem, which it reaches only with a picture of allowed size and at least one painted
 * cell. Packages that have a depth band then go through CheckDepth, which judges medians, not
 * single levels.
 */
#include "tools/contentbuild/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "content/config/ContentNames.h"
#include "engine/assets/BundleReader.h"
#include "nonogram/levels/ClassicLevelConfig.h"
#include "nonogram/levels/LevelContentCheck.h"
#include "nonogram/levels/LevelSolver.h"
#include "tools/contentbuild/LevelDepth.h"

namespace Quintara::ContentBuild {

namespace {

using Nonogram::BaseLevelConfig;
using Nonogram::LevelSolver;

// Turns 0-based indices into the 1-based position an author counts, so x 2, y 3 reads "row 4,
// column 3".
std::string Cell(int x, int y) { return "row " + std::to_string(y + 1) + ", column " + std::to_string(x + 1); }

// A name the game accepts for a bundle or package from its configurations.
bool IsUsableName(const std::string& name) { return Content::IsSafeBundleName(name); }

// The size test refuses the bare prefix, which all_of would otherwise accept as an empty run of
// digits. With the prefix "levelId_", "levelId_12" passes and "levelId_1a" does not.
bool IsLevelIdForm(const std::string& id) {
    const std::string prefix = BaseLevelConfig::LevelIdReplace;
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(id.begin() + static_cast<long>(prefix.size()), id.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

void CheckLevel(const LevelSource& level, const std::string& file, std::vector<ContentFault>& faults) {
    auto fault = [&](int line, std::string problem) { faults.push_back({file, line, level.Id, std::move(problem)}); };
    const LevelPicture& picture = level.Picture;
    if (!IsLevelIdForm(level.Id)) fault(0, "the id must be \"levelId_\" followed by a number");

    // LevelContentCheck works on a config, so the picture is wrapped in one. Its problems carry no
    // source line, and the checks below still run after them.
    Nonogram::ClassicLevelConfig config;
    config.Id = level.Id;
    config.Solution = picture.Solution();
    for (const auto& problem : Nonogram::LevelContentCheck::Problems(config)) fault(0, problem);

    const auto within = [](int side) { return side >= ContentCheck::kMinSide && side <= ContentCheck::kMaxSide; };
    if (!within(picture.Width) || !within(picture.Height)) {
        fault(0, "the picture is " + std::to_string(picture.Width) + "x" + std::to_string(picture.Height) +
                     "; each side must be " + std::to_string(ContentCheck::kMinSide) + " to " +
                     std::to_string(ContentCheck::kMaxSide) + " cells");
        // Keeps a picture of width 0 away from CluesProblem, which divides by the width to find a
        // row.
        return;
    }
    if (std::all_of(picture.Cells.begin(), picture.Cells.end(),
                    [](char c) { return c == LevelPicture::kBackground; })) {
        fault(0, "the picture has no painted cell");
        // Empty clues have the blank picture as their one solution, so the clue check would not
        // report this case.
        return;
    }
    int line = 0;
    // The call sets line before the body reads it; it stays 0 when the problem belongs to no
    // single row.
    if (auto problem = ContentCheck::CluesProblem(picture, line); !problem.empty()) fault(line, std::move(problem));
}

// Rounds for display only: 0.184 prints as "0.18". The band is tested on the unrounded figure, so
// a value just outside a limit can print as the limit itself.
std::string Fraction(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// "1 round", "6 rounds", "6.5 rounds".
std::string Rounds(double value) {
    char text[24];
    std::snprintf(text, sizeof text, value == static_cast<int>(value) ? "%.0f" : "%.1f", value);
    return std::string(text) + (value == 1.0 ? " round" : " rounds");
}

}  // namespace

void ContentCheck::CheckDepth(const PackageSource& package, const DepthBand& band, std::vector<ContentFault>& faults) {
    struct Measured {
        const LevelSource* level;
        LevelDepth depth;
    };
    // The pointers refer into package.Levels, which stays unchanged for the length of the call.
    std::vector<Measured> measured;
    for (const auto& level : package.Levels) {
        if (level.Picture.Width == 0 || level.Picture.Height == 0) continue;
        const auto depth = LevelDepth::Of(level.Picture.Solution());
        if (depth.Solved) measured.push_back({&level, depth});  // an unsolved level is a fault of its own
    }
    if (measured.empty()) return;
    // Both lists follow the order of the levels in the package. The comparison of halves below
    // relies on that, so rounds must not be sorted in place.
    std::vector<double> rounds, fractions;
    for (const auto& m : measured) {
        rounds.push_back(m.depth.Rounds);
        fractions.push_back(m.depth.RoundOneFraction);
    }
    const double medianRounds = Median(rounds);
    const double medianFraction = Median(fractions);
    const std::string packageFile = package.Folder + "/package.json";
    if (!band.Holds(medianRounds, medianFraction)) {
        const bool roundsOut = medianRounds < band.MinRounds || medianRounds > band.MaxRounds;
        const bool fractionOut = medianFraction < band.MinFraction || medianFraction > band.MaxFraction;
        const std::string median = "the package " + package.Id + " has a median of " + Rounds(medianRounds) + " and " +
                                   Fraction(medianFraction) + " fixed at once, outside its band (" + band.ToString() +
                                   ")";
        // A level is blamed only when it misses the same limit, on the same side, as the median.
        // With MinRounds 4 and levels of 2, 3 and 6 rounds the median is 3, so the first two get a
        // fault and the third does not, even if 6 were above MaxRounds.
        for (const auto& m : measured) {
            const bool lowRounds = m.depth.Rounds < band.MinRounds && medianRounds < band.MinRounds;
            const bool highRounds = m.depth.Rounds > band.MaxRounds && medianRounds > band.MaxRounds;
            const bool lowFraction = m.depth.RoundOneFraction < band.MinFraction && medianFraction < band.MinFraction;
            const bool highFraction = m.depth.RoundOneFraction > band.MaxFraction && medianFraction > band.MaxFraction;
            if (!(roundsOut && (lowRounds || highRounds)) && !(fractionOut && (lowFraction || highFraction))) continue;
            faults.push_back({package.Folder + "/" + m.level->Source, 0, m.level->Id,
                              median + "; this level takes " + Rounds(m.depth.Rounds) + " with " +
                                  Fraction(m.depth.RoundOneFraction) + " fixed at once"});
        }
    }
    // The levels deepen, roughly, with their order: the later half is not shallower than the earlier.
    if (measured.size() >= 4) {
        // An odd count leaves the middle level out of both halves: 5 levels compare the first 2
        // with the last 2. Packages with fewer than 4 measured levels are not compared.
        const std::size_t half = measured.size() / 2;
        const double early = Median(std::vector<double>(rounds.begin(), rounds.begin() + static_cast<long>(half)));
        const double late = Median(std::vector<double>(rounds.end() - static_cast<long>(half), rounds.end()));
        // Equal medians pass; only a drop is a fault.
        if (late < early) {
            faults.push_back({packageFile, 0, "",
                              "the levels do not deepen along the package: its later half has a median of " +
                                  Rounds(late) + ", its earlier half " + Rounds(early)});
        }
    }
}

std::string ContentCheck::CluesProblem(const LevelPicture& picture, int& line) {
    line = 0;
    Nonogram::ClassicLevelConfig config;
    config.Solution = picture.Solution();
    try {
        const LevelSolver solver = LevelSolver::ForLevel(config);
        // Two solutions are enough to prove the clues ambiguous, so no more are asked for.
        const auto solutions = solver.Solve(2);
        if (solutions.size() > 1) {
            // The solver may return the author's own picture in either place; the one that differs
            // from it is needed to point at a cell.
            const auto& other = solutions[0].values == config.Solution.values ? solutions[1] : solutions[0];
            const auto differs =
                std::mismatch(other.values.begin(), other.values.end(), config.Solution.values.begin());
            // Cells are stored row by row, so an index splits by the width: 17 in a picture 5 wide
            // is y 3, x 2, told as "row 4, column 3", with its source line at RowLines[3].
            const auto index = static_cast<int>(differs.first - other.values.begin());
            line = picture.RowLines[static_cast<std::size_t>(index / picture.Width)];
            return "its clues have more than one solution; another differs first at " +
                   Cell(index % picture.Width, index / picture.Width);
        }
        const auto settled = solver.SettleByLineLogic();
        // An empty result from either method means contradictory clues. This must be tested before
        // settled is dereferenced.
        if (solutions.empty() || !settled) return "no picture satisfies its clues";
        const auto open = std::find(settled->begin(), settled->end(), -1);
        // No cell left at -1 means line logic alone finished the picture; the empty text tells the
        // caller there is no problem.
        if (open == settled->end()) return {};
        const auto index = static_cast<int>(open - settled->begin());
        const auto undecided = std::count(settled->begin(), settled->end(), -1);
        line = picture.RowLines[static_cast<std::size_t>(index / picture.Width)];
        return "it needs a guess: line logic stops at row " + std::to_string(index / picture.Width + 1) + " with " +
               std::to_string(undecided) + (undecided == 1 ? " cell" : " cells") + " undecided, the first at " +
               Cell(index % picture.Width, index / picture.Width);
    } catch (const std::exception& e) {
        // An exception while setting up or running the solver becomes this level's fault, so the
        // remaining levels are still checked.
        return std::string("its clues cannot be solved: ") + e.what();
    }
}

void ContentCheck::Run(const ContentSet& content, std::vector<ContentFault>& faults) {
    std::map<std::string, std::string> levelFiles;    // level id to the source that first used it
    std::map<std::string, std::string> packageFiles;  // package id to its folder
    std::map<std::string, std::string> campaignIds;   // campaign id to its folder
    std::map<std::string, std::string> bundleNames;   // every bundle name to what makes it

    // Registers a bundle name for its maker. A name that fails either test is reported and not
    // stored, so it cannot also cause a clash.
    auto claimBundle = [&](const std::string& name, const std::string& owner, const std::string& file) {
        if (!IsUsableName(name) || !Engine::BundleReader::IsValidBundleName(name)) {
            faults.push_back({file, 0, "", "\"" + name + "\" cannot name a bundle file"});
            return;
        }
        // try_emplace keeps the first owner, so a third claim is also reported against the first.
        const auto [known, added] = bundleNames.try_emplace(name, owner);
        if (!added) faults.push_back({file, 0, "", "the bundle " + name + " is also made by " + known->second});
    };

    for (const auto& campaign : content.Campaigns) {
        const std::string campaignFile = campaign.Folder + "/campaign.json";
        const auto [knownCampaign, newCampaign] = campaignIds.try_emplace(campaign.Id, campaign.Folder);
        if (!newCampaign) {
            faults.push_back(
                {campaignFile, 0, "",
                 "the campaign id " + campaign.Id + " is also used by " + knownCampaign->second + "/campaign.json"});
        }
        if (!IsUsableName(campaign.Id)) {
            faults.push_back(
                {campaignFile, 0, "",
                 "the campaign id \"" + campaign.Id + "\" may hold only letters, digits, '.', '_' and '-'"});
        }
        // The campaign's bundles are named by its id: a fault of the id is told once, above.
        if (newCampaign && IsUsableName(campaign.Id)) {
            // Both names of a campaign are claimed, since each becomes a file of its own.
            claimBundle(campaign.BundleName, "the campaign " + campaign.BundleName, campaignFile);
            claimBundle(campaign.FallbackBundleName(), "the campaign " + campaign.BundleName, campaignFile);
        }

        for (const auto& package : campaign.Packages) {
            const std::string packageFile = package.Folder + "/package.json";
            if (IsUsableName(package.Id)) {
                // Packages and campaigns share one map: a package "a" clashes with a campaign
                // whose id is "pkg-a". Ids that differ but shorten to the same name, such as "a_b"
                // and "a-b", are caught here too.
                claimBundle(package.BundleName(), "the package " + package.Folder, packageFile);
            } else {
                faults.push_back(
                    {packageFile, 0, "",
                     "the package id \"" + package.Id + "\" may hold only letters, digits, '.', '_' and '-'"});
            }
            const auto [knownPackage, newPackage] = packageFiles.try_emplace(package.Id, package.Folder);
            if (!newPackage) {
                faults.push_back(
                    {packageFile, 0, "", "the package id " + package.Id + " is also used by " + knownPackage->second});
            }

            for (const auto& level : package.Levels) {
                const std::string file = package.Folder + "/" + level.Source;
                // The map spans all campaigns, so a level id repeated in another package or
                // campaign is a fault. The level itself is checked either way.
                const auto [knownLevel, newLevel] = levelFiles.try_emplace(level.Id, file);
                if (!newLevel) faults.push_back({file, 0, level.Id, "the id is also used by " + knownLevel->second});
                CheckLevel(level, file, faults);
            }
            // A package without a band gets a null pointer here and skips both depth checks,
            // including the comparison of its halves.
            if (const auto* band = DepthBand::ForPackage(package.Id)) CheckDepth(package, *band, faults);
        }
    }
}

}  // namespace Quintara::ContentBuild
