#pragma once
#include <cstdint>
#include <string>

#include "tools/contentbuild/LevelDepth.h"
#include "tools/contentbuild/PictureSource.h"

namespace Quintara::ContentBuild {

// Edits a drawn picture cell by cell to deepen it: clears cells (holes, thinner parts) and paints
// cells beside painted ones (in the colour around them), keeping every step unique and solvable
// by line logic, until the picture takes `Rounds` rounds with at most `Fraction` fixed at once
// and its painted share lies in the wanted range. The picture stays recognisable by a budget:
// each changed cell costs `InteriorCost` deep inside a region of one colour, `EdgeCost` where
// the drawing has an edge (a colour meets another or the background) or in the background, 1
// elsewhere, and the edits never cost more than `Budget` of the cells; a step that leaves a
// painted cell standing alone is scored down, and so, by `Tidiness`, is a longer outline
// (speckle). A drawing symmetric left to right is edited in mirrored pairs. Simulated annealing
// over a fixed seed: the same input gives the same picture.
class DepthSearch {
public:
    struct Goal {
        int Rounds = 8;
        double Fraction = 0.30;
        double MinShare = 0.35;
        double MaxShare = 0.60;
        double Budget = 0.25;   // the edits' cost as a share of the cells
        int EdgeCost = 3;       // the cost of changing a cell on an edge of the drawing or of the background
        int InteriorCost = 1;   // the cost of changing a cell whose eight neighbours have its colour
        bool Hollow = false;    // start from the drawing's regions hollowed: their interior cells cleared
        double Tidiness = 0.0;  // the score lost per unit of the painted cells' outline (against speckle)
        bool Mirror = true;     // edit a drawing that is symmetric left to right (nine cells in ten) in mirrored pairs
        int Steps = 20000;
        std::uint32_t Seed = 1;
    };

    struct Result {
        LevelPicture Picture;
        LevelDepth Depth;
        int Changed = 0;  // cells that differ from the input
        int Cost = 0;
        bool Reached = false;  // the goal's rounds, fraction and share are all met
    };

    // The input must be solvable by line logic; the result always is.
    static Result Deepen(const LevelPicture& picture, const Goal& goal);

    // Tidies a picture against speckle, cell by cell in reading order (twice over): clears a
    // painted cell with at most one painted neighbour and paints a background cell with three or
    // more (in their most common colour), each only where the picture still meets the goal's
    // rounds, fraction and share and line logic still solves it. The input must meet the goal.
    static Result Tidy(const LevelPicture& picture, const Goal& goal);

    // The picture's source text: `comment` as '#' lines, the palette, the grid.
    static std::string SourceText(const LevelPicture& picture, const std::string& comment);
};

}  // namespace Quintara::ContentBuild
