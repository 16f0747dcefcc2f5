#pragma once
#include <optional>
#include <string>
#include <vector>

#include "nonogram/board/BidimensionalBooleanMatrix.h"

namespace Quintara::ContentBuild {

// How deep a classic level is, measured on its solution's clues by rounds of full line logic:
// each round settles every row and column against the board as it stood at the round's start
// (a line sees no cell another line fixes in the same round), deciding each cell on which all
// the line's fitting layouts agree.
struct LevelDepth {
    int Rounds = 0;                 // rounds until no cell is undecided (or until one fixes nothing)
    double RoundOneFraction = 0.0;  // the share of all cells the first round fixes: each clue on its own
    bool Solved = false;            // line logic decided every cell (then the clues have one solution)
    int Filled = 0;                 // painted cells of the solution
    int Cells = 0;                  // width × height

    double FilledShare() const { return Cells == 0 ? 0.0 : static_cast<double>(Filled) / Cells; }

    static LevelDepth Of(const Nonogram::BidimensionalBooleanMatrix& solution);

    // Full line logic on one line: `cells` (-1 open, 0 empty, 1 painted) against `runs`, the
    // clue's run lengths in order. Returns the line with every cell that all fitting layouts
    // agree on decided; nothing when no layout fits.
    static std::optional<std::vector<signed char>> SettleLine(const std::vector<signed char>& cells,
                                                              const std::vector<int>& runs);
};

// The depth a package's levels must show, on the median of its levels' figures. A bound left at
// its default does not bind.
struct DepthBand {
    std::string Package;
    double MinRounds = 0;
    double MaxRounds = 1e9;
    double MinFraction = 0.0;
    double MaxFraction = 1.0;

    bool Holds(double rounds, double fraction) const {
        return rounds >= MinRounds && rounds <= MaxRounds && fraction >= MinFraction && fraction <= MaxFraction;
    }
    // "rounds 6 to 12, round-1 fraction at most 0.40", as a fault names it.
    std::string ToString() const;

    // The band of every shipped package, by package id; nothing for a package without one (the
    // daily packages, drawn at random each day, and content made elsewhere).
    static const std::vector<DepthBand>& Shipped();
    static const DepthBand* ForPackage(const std::string& packageId);
};

// The median of a list of figures (the mean of the middle two when their number is even); 0 for none.
double Median(std::vector<double> values);

}  // namespace Quintara::ContentBuild
