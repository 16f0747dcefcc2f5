#pragma once
#include <string>
#include <vector>

#include "tools/contentbuild/ContentFault.h"
#include "tools/contentbuild/ContentSources.h"
#include "tools/contentbuild/LevelDepth.h"

namespace Quintara::ContentBuild {

// The checks the content must pass before anything is built: every level 5 to 25 cells a side,
// with a painted cell, sound by LevelContentCheck, unique by its clues and solvable by line
// logic alone; level ids of the form "levelId_<n>" and unique over the whole content, as are
// package ids and campaign ids; package ids and bundle names of letters, digits, '.', '_' and '-'
// (what the game accepts from a configuration), no bundle name taken twice; and every package
// with a depth band (DepthBand::Shipped) within it on the median of its levels, its later half
// of levels not shallower than its earlier half.
class ContentCheck {
public:
    ContentCheck() = delete;

    static constexpr int kMinSide = 5;
    static constexpr int kMaxSide = 25;

    // Appends a fault for every problem found.
    static void Run(const ContentSet& content, std::vector<ContentFault>& faults);

    // Whether the picture's clues have exactly one solution and line logic alone finds it; the
    // problem otherwise. Line logic settles each row and column from its clue and the cells
    // known, over and over, and never guesses. When it stops short, the fault names the row of
    // the first undecided cell in reading order (rows from the top, cells from the left,
    // 1-based) — where the author has to help it — and `line` is that row's source line.
    // Faults when the package's median depth leaves `band` (one per level outside the band on
    // the figure the median misses, naming the level's figures) or its later half of levels is
    // shallower than its earlier half.
    static void CheckDepth(const PackageSource& package, const DepthBand& band, std::vector<ContentFault>& faults);

    static std::string CluesProblem(const LevelPicture& picture, int& line);
};

}  // namespace Quintara::ContentBuild
